// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sample of the analysis window's tests and pictures: a plain text and
// the key it is enciphered with.

#include <string_view>

namespace tessaplex::testing {

// A German text of a few hundred letters, in capitals: the standard
// alphabet enciphers capitals only.
constexpr std::string_view kSamplePlainText =
    "AM RANDE DES KLEINEN DORFES STAND EIN ALTER LEUCHTTURM, OBWOHL DAS MEER\r\n"
    "SCHON LANGE NICHT MEHR BIS AN DIE FELSEN REICHTE. DIE KINDER ERZAEHLTEN\r\n"
    "SICH, DASS IN MANCHEN NAECHTEN NOCH IMMER EIN SCHWACHES LICHT HINTER DEN\r\n"
    "STAUBIGEN FENSTERN ZU SEHEN SEI. NIEMAND WUSSTE, WER ES ENTZUENDETE. DER\r\n"
    "LEHRER MEINTE, ES SEI NUR DER MOND, DER SICH IM GLAS SPIEGELE, DOCH DIE\r\n"
    "GROSSMUTTER DES BAECKERS SCHUETTELTE DANN DEN KOPF UND SCHWIEG. ALS IM\r\n"
    "HERBST EIN STURM UEBER DAS LAND ZOG UND DIE FISCHER AUF DEM SEE KEINEN WEG\r\n"
    "NACH HAUSE FANDEN, LEUCHTETE DER TURM PLOETZLICH HELL AUF, UND ALLE BOOTE\r\n"
    "KAMEN SICHER AN DAS UFER ZURUECK.\r\n";
constexpr std::string_view kSampleKey = "WINTERABEND";

// The same text as it is written (Windows-1252), for the extended
// alphabet, which enciphers small letters, umlauts, blanks and
// punctuation too.
constexpr std::string_view kSampleWrittenText =
    "Am Rande des kleinen Dorfes stand ein alter Leuchtturm, obwohl das Meer\r\n"
    "schon lange nicht mehr bis an die Felsen reichte. Die Kinder erz\xE4hlten\r\n"
    "sich, dass in manchen N\xE4"
    "chten noch immer ein schwaches Licht hinter den\r\n"
    "staubigen Fenstern zu sehen sei. Niemand wusste, wer es entz\xFCndete. Der\r\n"
    "Lehrer meinte, es sei nur der Mond, der sich im Glas spiegele, doch die\r\n"
    "Gro\xDFmutter des B\xE4"
    "ckers sch\xFCttelte dann den Kopf und schwieg. Als im\r\n"
    "Herbst ein Sturm \xFC"
    "ber das Land zog und die Fischer auf dem See keinen Weg\r\n"
    "nach Hause fanden, leuchtete der Turm pl\xF6tzlich hell auf, und alle Boote\r\n"
    "kamen sicher an das Ufer zur\xFC"
    "ck.\r\n";

// An English text of a few hundred letters, in capitals.
constexpr std::string_view kEnglishPlainText =
    "THE OLD BRIDGE OVER THE RIVER HAD STOOD FOR MORE THAN TWO HUNDRED YEARS,\r\n"
    "AND EVERY CHILD IN THE TOWN KNEW ITS STONES BY HEART. ON SUMMER EVENINGS\r\n"
    "THE FISHERMEN SAT ON ITS WALL AND TOLD STORIES ABOUT THE GREAT FLOOD, WHEN\r\n"
    "THE WATER HAD RISEN SO HIGH THAT ONLY THE LAMPS WERE LEFT ABOVE IT. NOBODY\r\n"
    "BELIEVED THEM, BUT EVERYONE LIKED TO LISTEN. WHEN THE COUNCIL DECIDED TO\r\n"
    "BUILD A NEW ROAD AND TEAR THE BRIDGE DOWN, THE WHOLE TOWN CAME OUT TO STAND\r\n"
    "ON IT ONE LAST TIME, AND NO MACHINE COULD MOVE THEM.\r\n";
constexpr std::string_view kEnglishKey = "LANTERN";

}  // namespace tessaplex::testing
