// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page and the bash completion against the program itself:
// every command and option that `tessaplex-cli BEFEHL --help` lists is in
// both, and the completion offers nothing the program would refuse.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "cli_process.h"

namespace tessaplex {
namespace {

using testing::RunCli;

struct HelpOption {
  QString short_name;  // "a", or empty
  QString long_name;   // "alphabet"
  bool takes_value = false;
};

QString SourceFile(const char* path) {
  QFile file(QStringLiteral(TESSAPLEX_SOURCE_DIR "/") + path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class CliDocsTest : public ::testing::Test {
 protected:
  QString Help(const QStringList& arguments) const {
    return QString::fromUtf8(RunCli(arguments + QStringList{"--help"}, dir_.path()).out);
  }

  // The commands of the general help, in its order.
  QStringList Commands() const {
    const QString help = Help({});
    const QString list = help.section(QStringLiteral("Befehle:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList commands;
    for (const QString& line : list.split('\n')) commands << line.trimmed().section(' ', 0, 0);
    return commands;
  }

  // The options of the command's help, but --help.
  std::vector<HelpOption> Options(const QString& command) const {
    static const QRegularExpression kOptionLine(QStringLiteral("^  (?:-(\\w), |    )--([a-z0-9-]+)( \\S+)?"),
                                                QRegularExpression::MultilineOption);
    std::vector<HelpOption> options;
    for (const auto& match : kOptionLine.globalMatch(Help({command}))) {
      if (match.captured(2) == QStringLiteral("help")) continue;
      options.push_back({match.captured(1), match.captured(2), match.hasCaptured(3)});
    }
    return options;
  }

  QTemporaryDir dir_;
};

// A long or short option name as a word of `text` ("-a" not inside "--all").
bool Names(const QString& text, const QString& name) {
  return text.contains(QRegularExpression("(^|[^\\w-])" + QRegularExpression::escape(name) + "(?![\\w-])"));
}

std::string Sorted(const QSet<QString>& words) {
  QStringList list(words.begin(), words.end());
  list.sort();
  return list.join(' ').toStdString();
}

TEST_F(CliDocsTest, ManualPageShowsEveryCommandAndOption) {
  QString man = SourceFile("packaging/man/tessaplex-cli.1.in");
  ASSERT_FALSE(man.isEmpty());
  man.replace(QStringLiteral("\\-"), QStringLiteral("-"));
  const QStringList commands = Commands();
  ASSERT_GE(commands.size(), 6);
  for (const QString& command : commands) {
    SCOPED_TRACE(command.toStdString());
    // The command's usage: from ".B command" up to the end of its block.
    const qsizetype start = man.indexOf(".SY tessaplex-cli\n.B " + command + "\n");
    ASSERT_GE(start, 0) << "no usage block";
    const QString usage = man.mid(start, man.indexOf(QStringLiteral(".YS"), start) - start);
    for (const HelpOption& option : Options(command)) {
      SCOPED_TRACE(option.long_name.toStdString());
      EXPECT_TRUE(Names(usage, "--" + option.long_name) ||
                  (!option.short_name.isEmpty() && Names(usage, "-" + option.short_name)))
          << "missing from the usage";
      EXPECT_TRUE(man.contains(QRegularExpression("\\.TP\\n\\.B[IR]? [^\\n]*--" + option.long_name + "(?![\\w-])")))
          << "no paragraph under OPTIONEN";
    }
    EXPECT_TRUE(man.contains("\n.B " + command + "\n")) << "no paragraph under BEFEHLE";
  }
  // The longest key, as the help of key states it.
  const QRegularExpressionMatch longest =
      QRegularExpression(QStringLiteral("1 bis ([\\d\u202F]+)")).match(Help({QStringLiteral("key")}));
  ASSERT_TRUE(longest.hasMatch());
  EXPECT_TRUE(man.contains("von 1 bis " + longest.captured(1))) << longest.captured(1).toStdString();
}

TEST_F(CliDocsTest, CompletionOffersExactlyTheCommandsAndOptions) {
  const QString completion = SourceFile("packaging/bash-completion/tessaplex-cli");
  ASSERT_FALSE(completion.isEmpty());
  const QStringList commands = Commands();
  const QRegularExpressionMatch listed =
      QRegularExpression(QStringLiteral("local commands='([^']*)'")).match(completion);
  ASSERT_TRUE(listed.hasMatch());
  EXPECT_EQ(listed.captured(1).split(' '), commands);

  // The value options after which the completion offers no option names.
  const QString values = completion.section(QStringLiteral("case $prev in"), 1).section(QStringLiteral("esac"), 0, 0);
  for (const QString& command : commands) {
    SCOPED_TRACE(command.toStdString());
    // "encrypt | decrypt)" and the options='...' under it.
    const QRegularExpression branch("\\n\\s*([a-z |]*\\b" + command + "\\b[a-z |]*)\\)\\s*\\n\\s*options='([^']*)'");
    const QRegularExpressionMatch match = branch.match(completion);
    ASSERT_TRUE(match.hasMatch()) << "no branch";
    QSet<QString> offered;
    for (const QString& word : match.captured(2).simplified().split(' ')) offered.insert(word);
    offered.remove(QStringLiteral("--help"));
    QSet<QString> accepted;
    for (const HelpOption& option : Options(command)) {
      accepted.insert("--" + option.long_name);
      if (option.takes_value) {
        EXPECT_TRUE(Names(values, "--" + option.long_name)) << option.long_name.toStdString() << " takes a value";
      }
    }
    EXPECT_EQ(Sorted(offered), Sorted(accepted));
  }
}

}  // namespace
}  // namespace tessaplex
