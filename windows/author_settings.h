// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who the program names as its author, kept in one place: the about window
// shows the name, the web address and the e-mail address and opens the
// addresses; the author window shows the picture with the hint. The values
// are neutral placeholders under example.org.

namespace tessaplex::author {

// The author line of the about window: a copyright sign and the name.
inline constexpr char kCredit[] = "\u00A9 Erika Mustermann";
// The author's web page; shown as it is and opened by a click. No longer
// than the form's label for it (178 pixels), so that lit up at 19 pixels
// it still ends on the panel.
inline constexpr char kWebAddress[] = "http://www.example.org/";
// The author's e-mail address; a click writes to it.
inline constexpr char kMailAddress[] = "autorin@example.org";
// The subject of the mail that the address link starts.
inline constexpr char kMailSubject[] = "Probieren";
// The author's picture (150 x 156) and the one-word hint shown over it.
inline constexpr char kPictureResource[] = ":/tessaplex/author.png";
// The same picture drawn at 300 x 312, for screens of more than one device
// pixel per pixel.
inline constexpr char kDensePictureResource[] = ":/tessaplex/author@2x.png";
// What a screen reader says for the picture.
inline constexpr char kPictureName[] = "Bild der Autorin";
inline constexpr char kPictureHint[] = "Erika";

}  // namespace tessaplex::author
