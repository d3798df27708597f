// The data file kept safe on disk: what is not a regular file is neither read nor replaced, a
// full disk leaves the old file whole, and a load that did not read the whole file as text keeps
// the original as a backup, under a name no earlier backup has, before the first save over it.

#include "AlertFiles.h"
#include "ChildProcess.h"

#include "core/Errors.h"
#include "core/FileAccess.h"
#include "core/RegionalFormat.h"
#include "core/TextCodec.h"
#include "core/uDAT.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
using fixture::At;
using fixture::MakeAlert;
using fixture::ReadAll;

const QByteArray kBom("\xEF\xBB\xBF");

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// One line of the file as the writer makes it under this locale, without its line end.
QString Line(int id, TDateTime when, const QString& subject) {
    return QStringLiteral("%1;%2;%3").arg(id).arg(RegionalFormat::System().Format(when), subject);
}

// Lines in the file's bytes as the writer makes them under this locale (its mark included).
QByteArray FileOf(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return TextCodec::System().Encode(text);
}

// UTF-16 little-endian without a mark.
QByteArray Utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The kind of file at the path, a link not followed, and its size.
QString KindOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2").arg(status.st_mode & S_IFMT, 0, 8).arg(status.st_size);
}

const QString A = QStringLiteral("Call the office; room 12");
const QString B = QStringLiteral("Dentist");
} // namespace

class TestFileSafety : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString path; // alert.data in a fresh folder for each test function
    QString lineA, lineB;

private Q_SLOTS:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        path = dir->filePath(QStringLiteral("alert.data"));
        lineA = Line(7, At(2024, 3, 5, 14, 30), A);
        lineB = Line(8, At(2024, 3, 6), B);
    }

    // A folder, a FIFO (also behind a link), a device or a file over the size limit: the load
    // reports it and reads nothing (without waiting on the FIFO), and a save refuses to put a
    // file in its place. A device node is made in the test's own folder, never a real one.
    void notRegularFilesAreNeitherReadNorReplaced_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder" << qt_error_string(EISDIR);
        QTest::newRow("FIFO") << "fifo"
                              << "Not a regular file";
        QTest::newRow("link to a FIFO") << "link"
                                        << "Not a regular file";
        QTest::newRow("device") << "device"
                                << "Not a regular file";
        QTest::newRow("larger than the limit") << "large" << qt_error_string(EFBIG);
    }
    void notRegularFilesAreNeitherReadNorReplaced() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray native = QFile::encodeName(path);
        if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QStringLiteral("fifo")) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == QStringLiteral("link")) {
            QCOMPARE(::mkfifo(QFile::encodeName(dir->filePath(QStringLiteral("pipe"))), 0600), 0);
            QVERIFY(QFile::link(QStringLiteral("pipe"), path));
        } else if (kind == QStringLiteral("device")) {
            // the null device's numbers, on a node in the test's folder
            if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
        } else {
            QFile large(path);
            QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(MaxDataFileSize + 1));
        }
        const QStringList entries = Entries(dir->path());
        const QString kindBefore = KindOf(path);

        const QString result = RunInChild({-1, false, 30}, [&] {
            TAlertList list;
            list.Add(MakeAlert(1, At(2024, 3, 5, 9), QStringLiteral("kept")));
            const QString load = MessageOf([&] { list.LoadFromFile(path); });
            const int count = list.Count();
            const QString save = MessageOf([&] { list.SaveToFile(path); });
            return QStringLiteral("%1\n%2\n%3").arg(load).arg(count).arg(save);
        });
        QCOMPARE(result,
                 QStringLiteral("Cannot open file \"%1\". %2\n1\nCannot create file \"%1\". %2")
                     .arg(path, reason));
        QCOMPARE(KindOf(path), kindBefore);
        QCOMPARE(Entries(dir->path()), entries);
    }

    // A link to a regular file is read, and a save keeps the link and replaces its target.
    void linkToARegularFileIsReadAndItsTargetReplaced() {
        const QString real = dir->filePath(QStringLiteral("real.data"));
        QVERIFY(WriteAll(real, FileOf({lineA})));
        QVERIFY(QFile::link(QStringLiteral("real.data"), path));
        TAlertList list;
        list.LoadFromFile(path);
        QCOMPARE(list.Count(), 1);
        list.Add(MakeAlert(5, At(2024, 3, 6), B));
        list.SaveToFile(path);
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(ReadAll(real),
                 FileOf({Line(0, At(2024, 3, 5, 14, 30), A), Line(5, At(2024, 3, 6), B)}));
        QCOMPARE(Entries(dir->path()),
                 QStringList({QStringLiteral("alert.data"), QStringLiteral("real.data")}));
    }

    // On a full disk (a small tmpfs, filled), a save reports "Stream write error" and leaves the
    // old file byte for byte, with no temporary file beside it: a small list, whose bytes sit in
    // a buffer until the file is closed, as much as a large one.
    void fullDiskLeavesTheOldFileWhole_data() {
        QTest::addColumn<int>("alerts");
        QTest::newRow("three alerts") << 3;
        QTest::newRow("two thousand alerts") << 2000;
    }
    void fullDiskLeavesTheOldFileWhole() {
        QFETCH(int, alerts);
        const QString disk = dir->filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkdir(disk));
        const QString file = disk + QStringLiteral("/alert.data");
        const QByteArray old = FileOf({lineA, lineB});
        const QString result = RunInChild({}, [&]() -> QString {
            // a mount of this child's own, gone when it ends
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
                return QStringLiteral("no tmpfs: ") + qt_error_string(errno);
            if (!WriteAll(file, old))
                return QStringLiteral("old file not written");
            const int filler =
                ::open(QFile::encodeName(disk + QStringLiteral("/filler")).constData(),
                       O_WRONLY | O_CREAT, 0600);
            const QByteArray block(4096, 'x');
            while (::write(filler, block.constData(), block.size()) > 0) {
            }
            while (::write(filler, "x", 1) > 0) {
            }
            ::close(filler);
            TAlertList list;
            for (int i = 0; i < alerts; ++i)
                list.Add(MakeAlert(i, At(2024, 3, 5, 14, 30), QStringLiteral("a new subject")));
            const QString message = MessageOf([&] { list.SaveToFile(file); });
            return message + u'\n' +
                   (ReadAll(file) == old ? QStringLiteral("old file whole")
                                         : QStringLiteral("old file changed")) +
                   u'\n' + Entries(disk).join(u',');
        });
        if (result.startsWith(QStringLiteral("no tmpfs")))
            QSKIP(qPrintable(QStringLiteral("a small tmpfs cannot be mounted here (mounting needs "
                                            "root): %1")
                                 .arg(result)));
        QCOMPARE(result, QStringLiteral("Stream write error\nold file whole\nalert.data,filler"));
    }

    // A load that reads text other than the file holds is reported; the first save keeps the
    // original byte for byte as alert.data.bak, and no later save makes another. (A load that
    // stops at a bad line does the same: see the alert file's own tests.)
    void uncleanLoadIsKeptBeforeItsFirstReplacement_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // %1: the file's path
        QTest::addColumn<int>("loaded");
        const QByteArray a = lineA.toUtf8(), b = lineB.toUtf8();
        QTest::newRow("a NUL before the end")
            << kBom + a + "\r\n" + QByteArray(1, '\0') + b + "\r\n"
            << "File \"%1\" holds a NUL character in line 2; the text after it was not read" << 1;
        QTest::newRow("bytes that are not UTF-8 after its mark")
            << kBom + a + "\r\n" + b + "\xFF\xFE!\r\n"
            << "File \"%1\" holds bytes that are not UTF-8 text in line 2; they were read as "
               "\"\xEF\xBF\xBD\""
            << 2;
        QTest::newRow("a UTF-8 character cut off at the end")
            << kBom + a + "\r\n" + b + "\xC3"
            << "File \"%1\" holds bytes that are not UTF-8 text in line 2; they were read as "
               "\"\xEF\xBF\xBD\""
            << 2;
        QTest::newRow("an odd byte after UTF-16")
            << "\xFF\xFE" + Utf16(lineA + QStringLiteral("\r\n") + lineB) + "!"
            << "File \"%1\" holds bytes that are not UTF-16LE text in line 2; they were read as "
               "\"\xEF\xBF\xBD\""
            << 2;
        const QByteArray charset = TextCodec::System().Charset();
        if (TextCodec::System().IsUtf8() || charset == "ANSI_X3.4-1968")
            QTest::newRow("bytes not in the locale's charset, without a mark")
                << a + "\r\n" + b + "\xE9\r\n"
                << QStringLiteral("File \"%1\" holds bytes that are not %2 text in line 2; they "
                                  "were read as \"\uFFFD\"")
                       .arg(QStringLiteral("%1"), QString::fromLatin1(charset))
                << 2;
    }
    void uncleanLoadIsKeptBeforeItsFirstReplacement() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, loaded);
        const QString bak = path + QStringLiteral(".bak");
        const QStringList both{QStringLiteral("alert.data"), QStringLiteral("alert.data.bak")};
        QVERIFY(WriteAll(path, bytes));
        TAlertList list;
        QCOMPARE(MessageOf([&] { list.LoadFromFile(path); }), message.arg(path));
        QCOMPARE(list.Count(), loaded);

        list.SaveToFile(path);
        QCOMPARE(ReadAll(bak), bytes);
        QCOMPARE(Entries(dir->path()), both);
        TAlertList whole; // what was saved loads cleanly
        QCOMPARE(MessageOf([&] { whole.LoadFromFile(path); }), QStringLiteral("no error"));
        QCOMPARE(whole.Count(), loaded);

        QVERIFY(QFile::remove(bak));
        list.SaveToFile(path); // the original is kept once
        whole.SaveToFile(path);
        QCOMPARE(Entries(dir->path()), QStringList{QStringLiteral("alert.data")});
    }

    // Zero bytes inside UTF-16 characters and NULs that only pad the end lose nothing: such a
    // load is clean and its save keeps no copy.
    void cleanLoadsKeepNoBackup_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("the locale's file") << FileOf({lineA, lineB});
        QTest::newRow("UTF-16, a zero byte in every letter")
            << "\xFF\xFE" + Utf16(lineA + QStringLiteral("\r\n") + lineB + QStringLiteral("\r\n"));
        QTest::newRow("NULs only at the end")
            << kBom + (lineA + QStringLiteral("\r\n") + lineB + QStringLiteral("\r\n")).toUtf8() +
                   QByteArray(3, '\0');
    }
    void cleanLoadsKeepNoBackup() {
        QFETCH(QByteArray, bytes);
        QVERIFY(WriteAll(path, bytes));
        TAlertList list;
        QCOMPARE(MessageOf([&] { list.LoadFromFile(path); }), QStringLiteral("no error"));
        QCOMPARE(list.Count(), 2);
        list.SaveToFile(path);
        QCOMPARE(Entries(dir->path()), QStringList{QStringLiteral("alert.data")});
    }

    // Two unclean loads in a row, as two starts under changing locales would give: each original
    // is kept under a name of its own, and a file already there under such a name stays.
    void everyUncleanLoadKeepsItsOwnBackup() {
        const QByteArray someone("someone's own file\n");
        QVERIFY(WriteAll(path + QStringLiteral(".bak.1"), someone));
        const QByteArray first = FileOf({lineA, QStringLiteral("broken")});
        const QByteArray second = kBom + lineA.toUtf8() + QByteArray(1, '\0') + lineB.toUtf8();
        for (const QByteArray& bytes : {first, second}) {
            QVERIFY(WriteAll(path, bytes));
            TAlertList list;
            QVERIFY(MessageOf([&] { list.LoadFromFile(path); }) != QStringLiteral("no error"));
            list.SaveToFile(path);
        }
        QCOMPARE(ReadAll(path + QStringLiteral(".bak")), first);
        QCOMPARE(ReadAll(path + QStringLiteral(".bak.1")), someone);
        QCOMPARE(ReadAll(path + QStringLiteral(".bak.2")), second);
        QCOMPARE(Entries(dir->path()).size(), 4);
    }

    // A file that could not be opened is not replaced while it cannot be read; once it can be,
    // the first save keeps it.
    void unopenableFileIsKeptBeforeItsFirstReplacement() {
        const QByteArray old = FileOf({lineA, lineB});
        QVERIFY(WriteAll(path, old));
        const QByteArray native = QFile::encodeName(path);
        QCOMPARE(::chmod(native.constData(), 0), 0);
        if (::geteuid() == 0) { // the child runs as nobody: its file, in a folder it may write
            QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 0777), 0);
        }
        const QString result = RunInChild({-1, true}, [&] {
            TAlertList list;
            const QString load = MessageOf([&] { list.LoadFromFile(path); });
            list.Add(MakeAlert(3, At(2024, 3, 7, 8), QStringLiteral("new")));
            const QString refused = MessageOf([&] { list.SaveToFile(path); });
            ::chmod(native.constData(), 0600);
            const QString saved = MessageOf([&] { list.SaveToFile(path); });
            return QStringLiteral("%1\n%2\n%3").arg(load, refused, saved);
        });
        QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 0700), 0);
        const QString denied = qt_error_string(EACCES);
        QCOMPARE(result, QStringLiteral("Cannot open file \"%1\". %2\nCannot create file \"%1\". "
                                        "%2\nno error")
                             .arg(path, denied));
        QCOMPARE(ReadAll(path + QStringLiteral(".bak")), old);
        QCOMPARE(ReadAll(path), FileOf({Line(3, At(2024, 3, 7, 8), QStringLiteral("new"))}));
    }
};

QTEST_GUILESS_MAIN(TestFileSafety)
#include "test_filesafety.moc"
