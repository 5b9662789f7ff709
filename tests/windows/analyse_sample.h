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

}  // namespace tessaplex::testing
