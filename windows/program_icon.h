// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program icon: a grey key on a red ground, 32 x 32 in 16 colours, with
// a 128 x 128 enlargement of the same picture for large desktop icons.

#include <QIcon>

namespace tessaplex {

// The icon for every window and the taskbar button. Never null.
QIcon ProgramIcon();

// Makes the help windows' pictures available as ":/tessaplex/...". The
// pictures live in a static library, where the linker would otherwise drop
// them; every window of this library calls it, others may call it freely.
void UseHelpWindowResources();

}  // namespace tessaplex
