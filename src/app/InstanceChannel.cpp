#include "app/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
constexpr quint32 Magic = 0x43524e31; // marks a request of this program, and its layout
constexpr char Taken = 'K';
// A request is a few hundred bytes; a peer that sends far more is not one of ours.
constexpr qint64 LargestRequest = 1 << 20;

// The data file's one name: links and "." or ".." in its folder resolved. The file itself may
// not exist yet, its folder does once the lock is there.
QString CanonicalDataFile(const QString& dataFile) {
    const QFileInfo info(dataFile);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return info.absoluteFilePath();
    return QDir(folder).filePath(info.fileName());
}

// Whether the other end of the connection runs as this process's user. Only there is the
// socket's name open to every user (the abstract namespace): a request of another user is not
// taken, and a start sends nothing to a copy of another user.
bool SameUser([[maybe_unused]] QLocalSocket& socket) {
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                      &size) == 0 &&
           peer.uid == getuid();
#else
    return true;
#endif
}

#ifdef Q_OS_LINUX
constexpr auto SocketOptions = QLocalServer::AbstractNamespaceOption;
#else
constexpr auto SocketOptions = QLocalServer::UserAccessOption;
#endif

// What a running copy takes: the window's actions, and an add within the dialog's limits.
bool Acceptable(const CommandLine& request) {
    if (request.action == CommandLine::Action::Add)
        return request.minutes >= 0 && request.minutes <= MaxMinutes &&
               !request.subject.trimmed().isEmpty();
    return NeedsWindow(request.action);
}
} // namespace

InstanceChannel::InstanceChannel(const QString& dataFile)
    : FServerName(ServerName(dataFile)), FLock(LockFilePath(dataFile)) {
    // A lock is stale only when the process that took it is gone, never by its age: the copy
    // holds it for as long as it runs.
    FLock.setStaleLockTime(0);
}

InstanceChannel::~InstanceChannel() {
    Close();
    // FLock releases the lock as it goes, after the server is closed.
}

QString InstanceChannel::ServerName(const QString& dataFile) {
    const QByteArray hash =
        QCryptographicHash::hash(CanonicalDataFile(dataFile).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    const QString name = QStringLiteral("corvane-") + QString::fromLatin1(hash);
#if defined(Q_OS_LINUX) || defined(Q_OS_WIN)
    // Linux: a name in the abstract namespace, the same whatever the environment says (a start
    // from cron has no XDG_RUNTIME_DIR), and never left behind by a killed copy; who may talk
    // to it is checked on the connection (SameUser). Windows: a pipe of the session.
    return name;
#else
    // The user's own runtime folder, which no other user can enter, where there is one.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
#endif
}

QString InstanceChannel::LockFilePath(const QString& dataFile) {
    return CanonicalDataFile(dataFile) + QStringLiteral(".lock");
}

InstanceChannel::Claim InstanceChannel::ClaimOrHandOver(const CommandLine& request,
                                                        std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    QDir().mkpath(QFileInfo(FLock.fileName()).absolutePath());
    for (;;) {
        if (FLock.tryLock(0)) {
            FLocked = true;
            return Claim::Owner;
        }
        // A folder that cannot hold the lock (read-only, say): the socket alone tells whether a
        // copy runs.
        const bool lockable = FLock.error() == QLockFile::LockFailedError;
        const auto remaining =
            std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0));
        switch (Send(request, remaining)) {
        case Sent::Taken:
            return Claim::Delivered;
        case Sent::Unanswered:
            return Claim::NoAnswer;
        case Sent::Refused:
            break;
        }
        if (!lockable)
            return Claim::Owner;
        if (deadline.hasExpired())
            return Claim::NoAnswer;
        // The copy is starting (not listening yet) or ending (refusing): try again shortly.
        QThread::msleep(50);
    }
}

InstanceChannel::Sent InstanceChannel::Send(const CommandLine& request,
                                            std::chrono::milliseconds limit) const {
    QLocalSocket socket;
#ifdef Q_OS_LINUX
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
#endif
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(1000))
        return Sent::Refused;
    if (!SameUser(socket))
        return Sent::Refused;
    {
        QDataStream out(&socket);
        out.setVersion(QDataStream::Qt_6_0);
        out << Magic << static_cast<quint8>(request.action) << static_cast<qint32>(request.minutes)
            << request.subject;
    }
    // Once the request is out, it is never sent again: a copy that is slow to answer may still
    // carry it out, and an add must not happen twice.
    const QDeadlineTimer deadline(std::max(limit, std::chrono::milliseconds(1000)));
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired())
            return Sent::Unanswered;
        const auto wait = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1));
        // A copy that closes the connection without an answer is ending.
        if (!socket.waitForReadyRead(wait) && socket.bytesAvailable() < 1 &&
            socket.state() != QLocalSocket::ConnectedState)
            return Sent::Refused;
    }
    char answer = 0;
    socket.getChar(&answer);
    return answer == Taken ? Sent::Taken : Sent::Refused;
}

void InstanceChannel::Listen() {
    if (FServer)
        return;
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(SocketOptions);
    connect(FServer.get(), &QLocalServer::newConnection, this, &InstanceChannel::Accept);
#ifndef Q_OS_LINUX
    // A socket file left behind by a killed copy; holding the lock, no live copy can own it.
    if (FLocked)
        QLocalServer::removeServer(FServerName);
#endif
    if (!FServer->listen(FServerName))
        std::fprintf(stderr, "corvane: later starts cannot reach this copy: %s\n",
                     qPrintable(FServer->errorString()));
}

void InstanceChannel::SetReceiver(std::function<bool(const CommandLine&)> receiver) {
    FReceiver = std::move(receiver);
    std::vector<CommandLine> waiting;
    waiting.swap(FWaiting);
    for (const CommandLine& request : waiting)
        FReceiver(request);
}

void InstanceChannel::Close() {
    if (!FServer)
        return;
    FServer->close();
    FServer.reset();
    FReceiver = nullptr;
}

void InstanceChannel::Accept() {
    while (QLocalSocket* socket = FServer ? FServer->nextPendingConnection() : nullptr) {
        if (!SameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The server parents its connections; a connection goes as soon as it is done with.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

void InstanceChannel::Read(QLocalSocket* socket) {
    if (socket->bytesAvailable() > LargestRequest) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_0);
    in.startTransaction();
    quint32 magic = 0;
    quint8 action = 0;
    qint32 minutes = 0;
    CommandLine request;
    in >> magic >> action >> minutes >> request.subject;
    if (!in.commitTransaction())
        return; // the rest has not arrived yet
    request.action = static_cast<CommandLine::Action>(action);
    request.minutes = minutes;
    const bool known =
        magic == Magic && action <= static_cast<quint8>(CommandLine::Action::Invalid);
    if (!known || !Acceptable(request)) {
        socket->abort();
        return;
    }
    if (FReceiver) {
        if (!FReceiver(request)) {
            socket->abort(); // ending: the sender becomes the next copy
            return;
        }
    } else {
        FWaiting.push_back(request);
    }
    socket->putChar(Taken);
    socket->flush();
    socket->disconnectFromServer();
}
