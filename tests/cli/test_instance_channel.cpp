// One copy for each data file: the first channel on a file owns it, a later one hands its
// request over, whole, to the owner, also when it names the file by another path; requests that
// come while the owner is still starting wait for it; an owner that is ending refuses, and the
// later start becomes the owner once it is gone; another file has an owner of its own.
// The later starts run on a thread of their own, as they would in a process of their own, while
// the owner answers from this thread's event loop.

#include "app/InstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(CommandLine)

using Claim = InstanceChannel::Claim;
using namespace std::chrono_literals;

namespace {
// A later start of the program on `dataFile`, on a thread of its own.
class LaterStart {
public:
    LaterStart(const QString& dataFile, CommandLine request)
        : FThread(QThread::create([this, dataFile, request] {
              InstanceChannel channel(dataFile);
              FClaim = channel.ClaimOrHandOver(request, 60s);
              FDone = true;
          })) {
        FThread->start();
    }
    ~LaterStart() { FThread->wait(); }
    LaterStart(const LaterStart&) = delete;
    LaterStart& operator=(const LaterStart&) = delete;

    bool Done() const { return FDone; }
    Claim Result() const { return FClaim; }

private:
    std::atomic<bool> FDone = false;
    std::atomic<Claim> FClaim = Claim::NoAnswer;
    std::unique_ptr<QThread> FThread;
};

CommandLine AddRequest() {
    CommandLine request;
    request.action = CommandLine::Action::Add;
    request.minutes = 999;
    request.subject = QStringLiteral(" Zażółć; € 😀\nsecond line ");
    return request;
}

CommandLine Request(CommandLine::Action action) {
    CommandLine request;
    request.action = action;
    return request;
}
} // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hands_the_request_to_the_owner_data();
    void hands_the_request_to_the_owner();
    void requests_wait_for_a_starting_owner();
    void an_ending_owner_refuses_and_is_followed();
    void another_file_has_its_own_owner();
};

void TestInstanceChannel::hands_the_request_to_the_owner_data() {
    QTest::addColumn<QString>("otherPath"); // how the later start names the file
    QTest::addColumn<CommandLine>("request");

    QTest::newRow("add, same path") << QString() << AddRequest();
    QTest::newRow("add, through ..") << QStringLiteral("sub/../alert.data") << AddRequest();
    QTest::newRow("add, through a linked folder")
        << QStringLiteral("link/alert.data") << AddRequest();
    QTest::newRow("plain start") << QString() << Request(CommandLine::Action::Start);
    QTest::newRow("/f") << QString() << Request(CommandLine::Action::StartShown);
    QTest::newRow("toggle") << QString() << Request(CommandLine::Action::Toggle);
    QTest::newRow("new timer") << QString() << Request(CommandLine::Action::NewTimer);
    QTest::newRow("new clock") << QString() << Request(CommandLine::Action::NewClock);
}

void TestInstanceChannel::hands_the_request_to_the_owner() {
    QFETCH(QString, otherPath);
    QFETCH(CommandLine, request);
    const QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("link"))));
    const QString dataFile = dir.filePath(QStringLiteral("alert.data"));

    InstanceChannel owner(dataFile);
    QCOMPARE(owner.ClaimOrHandOver(Request(CommandLine::Action::Start), 1s), Claim::Owner);
    QVERIFY(owner.Locked());
    QVERIFY(QFile::exists(dataFile + QStringLiteral(".lock")));
    owner.Listen();
    std::vector<CommandLine> received;
    owner.SetReceiver([&received](const CommandLine& r) {
        received.push_back(r);
        return true;
    });

    const LaterStart later(otherPath.isEmpty() ? dataFile : dir.filePath(otherPath), request);
    QTRY_VERIFY_WITH_TIMEOUT(later.Done(), 60000);
    QCOMPARE(later.Result(), Claim::Delivered);
    QCOMPARE(received.size(), size_t(1));
    QCOMPARE(received[0], request);
}

void TestInstanceChannel::requests_wait_for_a_starting_owner() {
    const QTemporaryDir dir;
    const QString dataFile = dir.filePath(QStringLiteral("alert.data"));
    InstanceChannel owner(dataFile);
    QCOMPARE(owner.ClaimOrHandOver(Request(CommandLine::Action::Start), 1s), Claim::Owner);
    owner.Listen();

    // The later start is answered while the owner still builds its window (no receiver yet).
    const LaterStart later(dataFile, AddRequest());
    QTRY_VERIFY_WITH_TIMEOUT(later.Done(), 60000);
    QCOMPARE(later.Result(), Claim::Delivered);

    std::vector<CommandLine> received;
    owner.SetReceiver([&received](const CommandLine& r) {
        received.push_back(r);
        return true;
    });
    QCOMPARE(received.size(), size_t(1));
    QCOMPARE(received[0], AddRequest());
}

void TestInstanceChannel::an_ending_owner_refuses_and_is_followed() {
    const QTemporaryDir dir;
    const QString dataFile = dir.filePath(QStringLiteral("alert.data"));
    auto owner = std::make_unique<InstanceChannel>(dataFile);
    QCOMPARE(owner->ClaimOrHandOver(Request(CommandLine::Action::Start), 1s), Claim::Owner);
    owner->Listen();
    int refused = 0;
    owner->SetReceiver([&refused](const CommandLine&) {
        ++refused;
        return false;
    });

    const LaterStart later(dataFile, Request(CommandLine::Action::StartShown));
    // The later start keeps asking while the owner is there, and takes its place when it goes.
    QTRY_VERIFY_WITH_TIMEOUT(refused >= 2, 60000);
    QVERIFY(!later.Done());
    owner.reset();
    QTRY_VERIFY_WITH_TIMEOUT(later.Done(), 60000);
    QCOMPARE(later.Result(), Claim::Owner);
}

void TestInstanceChannel::another_file_has_its_own_owner() {
    const QTemporaryDir one;
    const QTemporaryDir two;
    InstanceChannel first(one.filePath(QStringLiteral("alert.data")));
    QCOMPARE(first.ClaimOrHandOver(Request(CommandLine::Action::Start), 1s), Claim::Owner);
    first.Listen();
    first.SetReceiver([](const CommandLine&) {
        qFatal("the request went to the copy of another file");
        return true;
    });
    QVERIFY(InstanceChannel::ServerName(one.filePath(QStringLiteral("alert.data"))) !=
            InstanceChannel::ServerName(two.filePath(QStringLiteral("alert.data"))));

    const LaterStart second(two.filePath(QStringLiteral("alert.data")),
                            Request(CommandLine::Action::Start));
    QTRY_VERIFY_WITH_TIMEOUT(second.Done(), 60000);
    QCOMPARE(second.Result(), Claim::Owner);
}

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "test_instance_channel.moc"
