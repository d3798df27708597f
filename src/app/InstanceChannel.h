#pragma once
// One copy of the program for each data file. The copy that runs holds a lock file beside the
// data file for its whole life and listens on a local socket whose name comes from the data
// file's path. A later start takes the lock if it is free (no copy runs, or the one that ran was
// killed) and becomes the copy; otherwise it hands its request to the running copy and ends.
// A copy that is ending refuses requests, and the later start then waits for the lock instead.

#include "app/CommandLine.h"

#include <QLockFile>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QLocalServer;
class QLocalSocket;

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(const QString& dataFile);
    ~InstanceChannel() override;
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    enum class Claim : std::uint8_t {
        Owner,     // this process is now the copy for the data file
        Delivered, // the running copy has taken the request
        NoAnswer,  // a copy holds the lock but took no request within the limit
    };

    // Becomes the copy for the data file, or hands `request` to the copy that is. A copy that is
    // starting or ending is waited for, up to `limit`.
    Claim ClaimOrHandOver(const CommandLine& request, std::chrono::milliseconds limit);

    // Takes requests from later starts (the owner only). Requests that come before there is a
    // receiver are taken and kept for it.
    void Listen();
    // What the copy does with a request. It answers false while the copy is ending: the request
    // is then refused, and its sender waits to become the next copy. It must not block: work
    // that runs a dialog is queued.
    void SetReceiver(std::function<bool(const CommandLine&)> receiver);
    // Takes no more requests; the lock stays until the channel is destroyed.
    void Close();

    // Whether this process holds the lock (false also where the folder cannot hold one).
    bool Locked() const { return FLocked; }
    // The name of the local socket for a data file: the same for every path of the same file.
    static QString ServerName(const QString& dataFile);
    static QString LockFilePath(const QString& dataFile);

private:
    enum class Sent : std::uint8_t { Taken, Refused, Unanswered };
    Sent Send(const CommandLine& request, std::chrono::milliseconds limit) const;
    void Accept();
    void Read(QLocalSocket* socket);

    QString FServerName;
    QLockFile FLock;
    bool FLocked = false;
    std::unique_ptr<QLocalServer> FServer;
    std::function<bool(const CommandLine&)> FReceiver;
    std::vector<CommandLine> FWaiting;
};
