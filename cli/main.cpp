// SPDX-License-Identifier: GPL-3.0-or-later
// tessaplex-cli: encrypts, decrypts, rebuilds keys and makes random keys
// and alphabets for scripts, with the same engine and files as the window.

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#endif

#include <QCoreApplication>

#include "cli/command_line.h"
#include "cli/failure.h"
#include "cli/help_text.h"
#include "cli/text_io.h"
#include "core/file_name.h"
#include "core/text_file.h"
#include "core/translations.h"
#include "engine/cp1252.h"
#include "engine/error.h"
#include "engine/messages.h"

namespace {

using namespace tessaplex::cli;

// A file's name or text in a message shows its control characters escaped.
void PrintError(const std::string& message_utf8) {
  std::fprintf(stderr, "tessaplex-cli: %s\n", ForTerminal(message_utf8).c_str());
}

int Run(const QStringList& arguments) {
  try {
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.kind) {
      case CommandLine::Kind::kHelp:
        WriteToStandardOutput(line.help.toStdString());
        return kExitSuccess;
      case CommandLine::Kind::kVersion:
        WriteToStandardOutput(VersionText().toStdString());
        return kExitSuccess;
      case CommandLine::Kind::kRun:
        break;
    }
    line.command->run(*line.invocation);
    return kExitSuccess;
  } catch (const Failure& failure) {
    PrintError(failure.what());
    return failure.status();
  } catch (const tessaplex::Error& error) {
    // The window's own message, with the "." its error box adds.
    PrintError(tessaplex::messages::WithClosingPeriod(tessaplex::cp1252::ToUtf8(error.message())));
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    PrintError(tessaplex::messages::WithClosingPeriod(std::string(tessaplex::messages::kOutOfMemory)));
    return kExitFailure;
  } catch (const std::system_error& error) {
    // The analysis could not start its threads (Analyse says so).
    PrintError("Die Suche kann nicht starten: " + std::string(error.what()) + ".");
    return kExitFailure;
  } catch (const std::logic_error& error) {
    // A fault of the program, not of the input (an invalid argument, a
    // built-in model that does not load): said as it is.
    PrintError("Interner Fehler: " + std::string(error.what()) + ".");
    return kExitFailure;
  }
}

#ifdef _WIN32
// The console's code page before the program set it to UTF-8.
UINT previous_output_code_page = 0;

void RestoreConsoleCodePage() { SetConsoleOutputCP(previous_output_code_page); }

// The messages are UTF-8, as a Linux terminal shows them: the console shows
// them so while the program runs, and gets its own code page back at the end.
void ShowUtf8InConsole() {
  previous_output_code_page = GetConsoleOutputCP();
  if (previous_output_code_page != 0 && previous_output_code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
    std::atexit(RestoreConsoleCodePage);
  }
}
#endif

}  // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
  // Texts are bytes: no CR LF translation and no end of text at Ctrl+Z.
  // Messages too, so that they are the same bytes as on Linux (the console
  // starts a new line at LF alone).
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  ShowUtf8InConsole();
#endif
  // The application object reads the arguments in the terminal's encoding
  // and lets Qt's argument parser speak German.
  QCoreApplication app(argc, argv);
  tessaplex::InstallGermanTranslations(app);
  // A file size limit makes a write fail instead of ending the program.
  tessaplex::IgnoreFileSizeLimitSignal();
  // Ctrl+C, SIGTERM and SIGHUP remove the temporary file of -o first.
  tessaplex::HandleTerminationSignals();
#ifdef _WIN32
  return Run(QCoreApplication::arguments());
#else
  // File names are bytes: taken from argv as they are, so a name that is no
  // valid UTF-8 opens the very file it names.
  return Run(tessaplex::ArgumentsFromNative(argc, argv));
#endif
}
