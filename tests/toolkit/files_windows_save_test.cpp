// SPDX-License-Identifier: GPL-3.0-or-later
// Saving on Windows: the finished file takes the target's place in one
// step, a file that another program keeps open stays as it was, and the
// names Windows refuses or changes are refused with their reason.
#include <gtest/gtest.h>
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "core/text_file.h"
#include "engine/error.h"
#include "engine/messages.h"

namespace tessaplex {
namespace {

class WindowsSave : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return folder_.filePath(name); }

  static std::string Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
  }

  static void Write(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
  }

  // Every name in the folder, hidden ones too: no temporary file may stay.
  QStringList Names() const {
    return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  static std::string MessageOfSave(const QString& path, std::string_view bytes) {
    try {
      SaveFieldText(path, bytes);
    } catch (const Error& error) {
      return error.message();
    }
    return "<saved>";
  }

  QTemporaryDir folder_;
};

TEST_F(WindowsSave, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  const QString path = PathOf(QStringLiteral("brief.cod"));
  SaveFieldText(path, "ERSTER TEXT\r\n");
  EXPECT_EQ(Read(path), "ERSTER TEXT\r\n");
  SaveFieldText(path, "ZWEITER\r\n");
  EXPECT_EQ(Read(path), "ZWEITER\r\n");
  EXPECT_EQ(Names(), QStringList{QStringLiteral("brief.cod")});
  // The saved file is not left hidden, as its temporary file was.
  const DWORD attributes = GetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str());
  EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsSave, AFileHeldOpenWithoutDeleteSharingKeepsItsText) {
  const QString path = PathOf(QStringLiteral("offen.cod"));
  Write(path, "ALT\r\n");
  // As an editor keeps a file open: reading and writing shared, deleting not.
  const HANDLE other = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  const std::string message = MessageOfSave(path, "NEU\r\n");
  CloseHandle(other);
  EXPECT_NE(message.find(messages::Windows1252Of(messages::kStreamWriteError)), std::string::npos) << message;
  EXPECT_EQ(Read(path), "ALT\r\n");
  EXPECT_EQ(Names(), QStringList{QStringLiteral("offen.cod")});
}

TEST_F(WindowsSave, NamesWindowsRefusesOrChangesAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::string_view reason;
    const char* why;
  } cases[] = {
      {"CON", messages::kWindowsDeviceName, "the console, not a file"},
      {"nul.cod", messages::kWindowsDeviceName, "an extension does not make it a file"},
      {"COM1.swd", messages::kWindowsDeviceName, "a serial port"},
      {"brief.", messages::kWindowsTrailingDotOrBlank, "Windows would save it as \"brief\""},
      {"brief.cod ", messages::kWindowsTrailingDotOrBlank, "and this as \"brief.cod\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string message = MessageOfSave(PathOf(QString::fromUtf8(c.name)), "TEXT\r\n");
    EXPECT_NE(message.find(messages::Windows1252Of(c.reason)), std::string::npos) << message;
  }
  EXPECT_TRUE(Names().isEmpty());
}

TEST_F(WindowsSave, AWriteProtectedFileIsNotReplaced) {
  const QString path = PathOf(QStringLiteral("geschuetzt.cod"));
  Write(path, "ALT\r\n");
  const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
  ASSERT_TRUE(SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string message = MessageOfSave(path, "NEU\r\n");
  SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_NE(message.find("kann nicht erstellt werden"), std::string::npos) << message;
  EXPECT_EQ(Read(path), "ALT\r\n");
}

TEST_F(WindowsSave, DriveLetterAndUncSpellingsNameTheSameFile) {
  const QString path = PathOf(QStringLiteral("Übung ä.cod"));
  // The same folder with backslashes, as Windows programs pass it.
  SaveFieldText(QDir::toNativeSeparators(path), "EINS\r\n");
  EXPECT_EQ(Read(path), "EINS\r\n");
  // \\?\C:\… is the long-path spelling of the same name.
  SaveFieldText(QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(path), "ZWEI\r\n");
  EXPECT_EQ(Read(path), "ZWEI\r\n");
  EXPECT_EQ(Names(), QStringList{QStringLiteral("Übung ä.cod")});
}

}  // namespace
}  // namespace tessaplex
