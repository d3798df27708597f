// The autostart entry on this desktop: Corvane.desktop in $XDG_CONFIG_HOME/autostart, read,
// written and removed through the store, in a configuration folder of the test's own.

#include "DesktopFileValidate.h"
#include "core/Errors.h"
#include "core/platform/AutostartStore.h"
#include "platform/Backends.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The message of the store's error, or "no error".
QString ErrorOf(const std::function<void()>& call) {
    // Only ERegistryException is caught here; any other exception leaves the lambda and fails the
    // test. The text "no error" never matches a store message, so comparing with it means the call
    // returned normally.
    try {
        call();
    } catch (const ERegistryException& error) {
        return error.Message();
    }
    return QStringLiteral("no error");
}

// ErrorOf's result is compared whole against these, so the store's messages must match them
// exactly. readsTheProgramOfTheEntry also uses InvalidDataType as a row marker meaning "expect
// this error instead of a program".
const QString InvalidDataType = QStringLiteral("Invalid data type for 'Corvane'");
const QString FailedToSetData = QStringLiteral("Failed to set data for 'Corvane'");

// A file that cannot be opened gives an empty array, so a missing entry and an empty one look
// alike here; checks that must tell them apart use QFileInfo::exists.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders first, so a file can be placed in the autostart folder before the
// store has made it. A failed check in this helper is recorded but only returns from Put, so the
// calling test keeps running.
void Put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Every test function and every data row gets a fresh configuration folder and store from init, so
// no entry carries over between cases.
class TestAutostartStore : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FConfig;
    // defaultsToTheHomeConfigFolder changes HOME and XDG_CONFIG_HOME after this store exists and
    // still expects the write to follow them, so the store must read the environment at each call,
    // not at creation.
    std::unique_ptr<platform::AutostartStore> FStore;

    QString Folder() const { return FConfig->filePath(QStringLiteral("autostart")); }
    // The single file the store manages; tests check its exact name and that nothing else appears
    // beside it.
    QString Entry() const { return Folder() + QStringLiteral("/Corvane.desktop"); }

private Q_SLOTS:
    // The old QTemporaryDir is deleted as it is replaced, taking its files with it.
    // XDG_CONFIG_HOME is set before the store is created, so the store never sees the previous
    // case's folder.
    void init() {
        FConfig = std::make_unique<QTemporaryDir>();
        QVERIFY(FConfig->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig->path()));
        FStore = platform::CreateAutostartStore();
    }

    void readsTheProgramOfTheEntry_data() {
        // A null array means no file is written; the "empty file" row passes a non-null empty
        // array, so an empty file is written and must be refused.
        QTest::addColumn<QByteArray>("entry"); // null: no file at all
        // An empty string means Read reports no entry in effect.
        QTest::addColumn<QString>("program");  // what Read returns, or the error's message

        const QByteArray head = "[Desktop Entry]\nType=Application\nName=Corvane\n";
        QTest::newRow("no entry") << QByteArray() << QString();
        QTest::newRow("this program") << head + "Exec=/opt/corvane/corvane\n"
                                      << QStringLiteral("/opt/corvane/corvane");
        QTest::newRow("another copy counts too") << head + "Exec=/home/ann/old/corvane\n"
                                                 << QStringLiteral("/home/ann/old/corvane");
        // These rows have a file that starts nothing: an empty or blank Exec, no Exec, or
        // Hidden=true. Read returns an empty string for them and raises no error.
        QTest::newRow("empty Exec") << head + "Exec=\n" << QString();
        QTest::newRow("blank quoted Exec") << head + "Exec= \"\" \n" << QString();
        QTest::newRow("no Exec") << head << QString();
        QTest::newRow("hidden") << head + "Exec=/opt/corvane/corvane\nHidden=true\n" << QString();
        QTest::newRow("not hidden") << head + "Hidden=false\nExec=/opt/corvane/corvane\n"
                                    << QStringLiteral("/opt/corvane/corvane");
        QTest::newRow("quoted, escaped, with arguments")
            << head + "Exec=\"/opt/my apps/100%% \\\\\\\\ \\\\$x\" /f %U\n"
            << QStringLiteral("/opt/my apps/100% \\ $x");
        // Only the unlocalized Exec of [Desktop Entry] counts; Exec[de] and the action group's
        // Exec and Hidden are ignored, and the CR, the spaces around = and the trailing space are
        // stripped.
        QTest::newRow("comments, CR LF, spaces around =, other groups and locales")
            << QByteArray("# made by hand\r\n\r\n[Desktop Entry]\r\nName = Corvane\r\n"
                          "Exec[de] = /de/corvane\r\nExec = /opt/corvane/corvane \r\n"
                          "[Desktop Action quit]\r\nExec=/other\r\nHidden=true\r\n")
            << QStringLiteral("/opt/corvane/corvane");
        QTest::newRow("unicode") << head + "Exec=\"/opt/za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 x/c\"\n"
                                 << QStringLiteral("/opt/zażółć x/c");

        // From here on, each row is a file that is not a usable desktop entry. Read must raise
        // InvalidDataType for it rather than report no entry.
        QTest::newRow("no [Desktop Entry] group")
            << QByteArray("[Other]\nExec=/opt/c\n") << InvalidDataType;
        QTest::newRow("key before any group")
            << QByteArray("Exec=/opt/c\n[Desktop Entry]\nExec=/opt/c\n") << InvalidDataType;
        QTest::newRow("plain text") << QByteArray("start corvane please\n") << InvalidDataType;
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\x00\xff\xfe",
                                              10)
                                << InvalidDataType;
        QTest::newRow("not UTF-8") << head + "Exec=/opt/\xff\xfe/corvane\n" << InvalidDataType;
        QTest::newRow("unclosed quote") << head + "Exec=\"/opt/corvane\n" << InvalidDataType;
        QTest::newRow("empty file") << QByteArray("") << InvalidDataType;
    }
    void readsTheProgramOfTheEntry() {
        QFETCH(QByteArray, entry);
        QFETCH(QString, program);
        // Rows with a null entry leave the folder empty, so Read meets no file at all.
        if (!entry.isNull())
            Put(Entry(), entry);

        QString read;
        // When Read raises, read keeps its empty value.
        const QString error = ErrorOf([&] { read = FStore->Read(); });
        if (program == InvalidDataType)
            QCOMPARE(error, InvalidDataType);
        else
            QCOMPARE(read, program);
    }

    // Something other than a regular file where the entry belongs: it is reported, never waited
    // on, replaced or removed.
    void readsNoFileAsInvalid_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("pipe") << QStringLiteral("pipe");
        QTest::newRow("dangling link") << QStringLiteral("link");
    }
    void readsNoFileAsInvalid() {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(Folder()));
        // A folder, a named pipe and a symbolic link to a missing target. Opening the pipe for
        // reading would block until a writer appears, so a store that opened it would hang this
        // test.
        if (kind == QStringLiteral("folder"))
            QVERIFY(QDir().mkpath(Entry() + QStringLiteral("/inside")));
        else if (kind == QStringLiteral("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(Entry()).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(FConfig->filePath(QStringLiteral("gone")), Entry()));

        QCOMPARE(ErrorOf([&] { FStore->Read(); }), InvalidDataType);
        // Only the folder case goes on to Write and Remove. Write fails, Remove returns quietly,
        // and the folder with its content stays.
        if (kind == QStringLiteral("folder")) {
            QCOMPARE(ErrorOf([&] { FStore->Write(QStringLiteral("/opt/c")); }), FailedToSetData);
            QCOMPARE(ErrorOf([&] { FStore->Remove(); }), QStringLiteral("no error"));
            QVERIFY(QFileInfo(Entry() + QStringLiteral("/inside")).isDir());
        }
    }

    // Every written entry is a valid desktop entry that starts exactly the given program.
    void writesAValidEntry_data() {
        QTest::addColumn<QString>("program");
        // An empty execLine skips the exact-line check; the round trip and the validator still
        // apply.
        QTest::addColumn<QString>("execLine"); // the Exec line expected in the file, if given

        QTest::newRow("plain") << QStringLiteral("/opt/corvane/corvane")
                               << QStringLiteral("Exec=/opt/corvane/corvane");
        QTest::newRow("spaces") << QStringLiteral("/home/ann/My Apps/corvane")
                                << QStringLiteral("Exec=\"/home/ann/My Apps/corvane\"");
        QTest::newRow("backslash and dollar")
            << QStringLiteral("/opt/a\\b/$HOME/corvane")
            << QStringLiteral("Exec=\"/opt/a\\\\\\\\b/\\\\$HOME/corvane\"");
        // % is doubled as the entry format requires; nothing here needs quotes.
        QTest::newRow("percent") << QStringLiteral("/opt/100%/corvane")
                                 << QStringLiteral("Exec=/opt/100%%/corvane");
        QTest::newRow("quotes and backticks")
            << QStringLiteral("/opt/it's \"mine\" `x`/corvane") << QString();
        QTest::newRow("shell characters")
            << QStringLiteral("/opt/a;b&c|d<e>f(g)h*i?j#k~l=m/corvane") << QString();
        QTest::newRow("tab, newline and a trailing space")
            << QStringLiteral("/opt/tab\there/new\nline/corvane ") << QString();
        QTest::newRow("unicode") << QStringLiteral("/opt/zażółć/корвейн") << QString();
    }
    void writesAValidEntry() {
        QFETCH(QString, program);
        QFETCH(QString, execLine);

        FStore->Write(program);
        QCOMPARE(FStore->Read(), program);
        const QString text = QString::fromUtf8(Contents(Entry()));
        QVERIFY2(text.startsWith(QStringLiteral("[Desktop Entry]\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));
        QVERIFY(text.contains(QStringLiteral("\nName=Corvane\n")));
        if (!execLine.isEmpty())
            QVERIFY2(text.contains(u'\n' + execLine + u'\n'), qPrintable(text));
        const QString verdict = DesktopFileValidate(Entry());
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict + u'\n' + text));
        // Afterwards the folder holds only the entry, with no temporary or leftover files.
        QCOMPARE(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Corvane.desktop")});
    }

    // An executable that the search path finds under its own name is named by that name alone;
    // any other copy by its full path.
    void namesTheProgramOnThePathByName_data() {
        QTest::addColumn<QStringList>("path"); // folders of PATH, relative to a temporary one
        QTest::addColumn<QString>("linkIn");   // a folder holding a link named corvane to it
        QTest::addColumn<QString>("otherIn");  // a folder holding another program named corvane
        QTest::addColumn<bool>("byName");

        const QString bin = QStringLiteral("bin");
        const QString other = QStringLiteral("other");
        const QString link = QStringLiteral("link");
        QTest::newRow("its folder on PATH") << QStringList{bin} << QString() << QString() << true;
        QTest::newRow("not on PATH") << QStringList{other} << QString() << QString() << false;
        QTest::newRow("empty PATH") << QStringList{} << QString() << QString() << false;
        QTest::newRow("another corvane first on PATH")
            << QStringList{other, bin} << QString() << other << false;
        // The search takes the first match, bin/corvane itself, so the later copy does not matter.
        QTest::newRow("another corvane later on PATH")
            << QStringList{bin, other} << QString() << other << true;
        // The PATH hit is a link that resolves to the program, and that still counts as found
        // under its own name.
        QTest::newRow("a link to it on PATH") << QStringList{link} << link << QString() << true;
    }
    void namesTheProgramOnThePathByName() {
        QFETCH(QStringList, path);
        QFETCH(QString, linkIn);
        QFETCH(QString, otherIn);
        QFETCH(bool, byName);

        const QTemporaryDir root;
        QVERIFY(root.isValid());
        // All three folders are made every time, so each PATH entry names a real folder.
        for (const QString& folder :
             {QStringLiteral("bin"), QStringLiteral("other"), QStringLiteral("link")})
            QVERIFY(QDir(root.path()).mkdir(folder));
        const QString program = root.filePath(QStringLiteral("bin/corvane"));
        Put(program, "#!/bin/sh\n");
        QVERIFY(
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (!linkIn.isEmpty())
            QVERIFY(QFile::link(program, root.filePath(linkIn + QStringLiteral("/corvane"))));
        if (!otherIn.isEmpty()) {
            const QString copy = root.filePath(otherIn + QStringLiteral("/corvane"));
            QVERIFY(QFile::copy(program, copy));
        }
        QStringList folders;
        for (const QString& folder : path)
            folders << root.filePath(folder);
        const QByteArray savedPath = qgetenv("PATH");
        // PATH is restored right after Write, before any check: a failing check would return early
        // and leave the changed PATH for later tests. Read runs after the restore and still yields
        // the bare name, so it returns the Exec text as written.
        qputenv("PATH", QFile::encodeName(folders.join(u':')));

        FStore->Write(program);
        qputenv("PATH", savedPath);
        const QString expected = byName ? QStringLiteral("corvane") : program;
        QCOMPARE(FStore->Read(), expected);
        QVERIFY(QString::fromUtf8(Contents(Entry()))
                    .contains(QStringLiteral("\nExec=") + expected + u'\n'));
        const QString verdict = DesktopFileValidate(Entry());
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
    }

    // Writing replaces the entry, hidden or not; removing takes away only the entry, and a
    // second removal, or one without a folder, changes nothing.
    void replacesAndRemovesOnlyItsEntry() {
        // Another program's entry in the same folder, which must stay unchanged byte for byte
        // through every step.
        const QByteArray other = "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n";
        Put(Folder() + QStringLiteral("/other.desktop"), other);
        Put(Entry(), "[Desktop Entry]\nType=Application\nName=Corvane\nExec=/old/corvane\n"
                     "Hidden=true\n");
        // A hidden entry starts nothing, so the box would show it as absent.
        QCOMPARE(FStore->Read(), QString());

        FStore->Write(QStringLiteral("/new/corvane"));
        QCOMPARE(FStore->Read(), QStringLiteral("/new/corvane"));
        // Writing replaces the whole file rather than editing it, so the old Hidden line is gone.
        QVERIFY(!Contents(Entry()).contains("Hidden"));

        FStore->Remove();
        QVERIFY(!QFileInfo::exists(Entry()));
        QCOMPARE(FStore->Read(), QString());
        FStore->Remove();
        QCOMPARE(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("other.desktop")});
        QCOMPARE(Contents(Folder() + QStringLiteral("/other.desktop")), other);

        // With the folder gone, Remove must not create it again.
        QVERIFY(QDir(Folder()).removeRecursively());
        FStore->Remove();
        QVERIFY(!QFileInfo::exists(Folder()));
    }

    // A write that cannot land raises and leaves everything as it was.
    void failsToWrite_data() {
        QTest::addColumn<QString>("blocker"); // what stands in the way
        QTest::addColumn<QString>("program");
        QTest::newRow("a file where the folder belongs")
            << QStringLiteral("file") << QStringLiteral("/opt/corvane/corvane");
        // The escape character cannot be stored in an entry, so the write is refused and no file
        // may be left behind.
        QTest::newRow("a control character no entry can hold")
            << QString() << QStringLiteral("/opt/a\x1b[0m/corvane");
    }
    void failsToWrite() {
        QFETCH(QString, blocker);
        QFETCH(QString, program);
        // A regular file takes the folder's path, so the store cannot create the autostart folder.
        if (blocker == QStringLiteral("file"))
            Put(Folder(), "not a folder");

        QCOMPARE(ErrorOf([&] { FStore->Write(program); }), FailedToSetData);
        // After the failure Read sees no entry, and Remove raises nothing.
        QCOMPARE(FStore->Read(), QString());
        QCOMPARE(ErrorOf([&] { FStore->Remove(); }), QStringLiteral("no error"));
        if (blocker == QStringLiteral("file"))
            QCOMPARE(Contents(Folder()), QByteArray("not a folder"));
        else
            QVERIFY(!QFileInfo::exists(Entry()));
    }

    // Without a usable XDG_CONFIG_HOME the entry goes to ~/.config/autostart.
    void defaultsToTheHomeConfigFolder_data() {
        QTest::addColumn<QByteArray>("configHome");
        QTest::newRow("unset") << QByteArray();
        QTest::newRow("relative") << QByteArray("relative/config");
    }
    void defaultsToTheHomeConfigFolder() {
        QFETCH(QByteArray, configHome);
        const QByteArray oldHome = qgetenv("HOME");
        // HOME is pointed into the temporary folder so that the fallback path lands there. The XDG
        // base directory rules ignore a relative XDG_CONFIG_HOME, just as they do an unset one.
        qputenv("HOME", QFile::encodeName(FConfig->path()));
        if (configHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);

        FStore->Write(QStringLiteral("/opt/corvane/corvane"));
        const bool atHome =
            QFileInfo(FConfig->filePath(QStringLiteral(".config/autostart/Corvane.desktop")))
                .isFile();
        // HOME is restored before the checks so that a failure cannot leak it. XDG_CONFIG_HOME
        // needs no restore, because init sets it again.
        qputenv("HOME", oldHome);
        QVERIFY(atHome);
        // A relative XDG_CONFIG_HOME would have made a folder named relative in the working
        // directory.
        QVERIFY(!QFileInfo::exists(QStringLiteral("relative")));
    }
};

QTEST_GUILESS_MAIN(TestAutostartStore)
#include "test_autostart_store.moc"
