#pragma once
// The alert store: one alert (TAlert) and the ordered list that owns all alerts and hands out
// IDs for new ones (TAlertList). The file format lives in AlertFile.cpp.

#include "core/DateTime.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TAlert {
public:
    explicit TAlert(int AID);
    virtual ~TAlert();

    int ID() const { return FID; }
    void SetID(int value);
    const QString& Temat() const { return FTemat; }
    void SetTemat(const QString& value);
    TDateTime AlarmDateTimie() const { return FAlarmDateTimie; }
    void SetAlarmDateTimie(TDateTime value) { FAlarmDateTimie = value; }
    // A number that no other alert made in this run carries, before or after: it names this very
    // alert where a list position or an ID could come to name another one.
    qint64 Serial() const { return FSerial; }

    // Appends the alert's line of the data file, without a line break.
    void AppendTo(QStringList& list) const;

private:
    int FID;
    QString FTemat;
    TDateTime FAlarmDateTimie = 0;
    qint64 FSerial;
};

// A save of the list in two steps, so that the bytes can be made where the list lives and written
// on another thread: TAlertList::PrepareSave makes the file's new content from the list as it is
// at that moment, and TAlertList::WriteSave, which touches no list, puts it in place.
struct TAlertFileSave {
    QString path;
    QByteArray bytes;
    // The file at `path` holds what the list lacks (its load was not clean): it is kept beside
    // itself, under a name no earlier backup has, before it is replaced.
    bool keepOriginal = false;
};

class TAlertList {
public:
    TAlertList();
    ~TAlertList();
    TAlertList(const TAlertList&) = delete;
    TAlertList& operator=(const TAlertList&) = delete;

    int Count() const { return static_cast<int>(FList.size()); }
    // Moves on every change of the list's shape (an alert added, inserted, deleted, the list
    // cleared) and on Touch: lookups kept beside the list are valid while it stands still.
    quint64 Revision() const { return FRevision; }
    // For a change made to an alert in place that such lookups must see (another ID, say).
    void Touch() { ++FRevision; }
    int NextID() const { return FNextID; }
    void SetNextID(int value) { FNextID = value; }
    TAlert* GetAlert(int AIndex) const;
    TAlert* Alerts(int AIndex) const { return GetAlert(AIndex); }

    // Takes the alert (the pointer is left empty) and raises NextID; returns its position.
    int Add(std::unique_ptr<TAlert>&& AAlert);
    // Inserts at 0..Count. On a bad position nothing is taken and NextID stays.
    void Insert(int AIndex, std::unique_ptr<TAlert>&& AAlert);
    void Delete(int AIndex);
    void Clear();

    // The data file (AlertFile.cpp).
    void LoadFromFile(const QString& AFile);
    // PrepareSave then WriteSave; a failed write leaves the list as it was.
    void SaveToFile(const QString& AFile);
    // The save's bytes. A duty to keep the original file goes with the save: the list holds it no
    // longer, and whoever writes the save carries it on should the write fail (as SaveToFile does).
    TAlertFileSave PrepareSave(const QString& AFile);
    // Writes a prepared save; safe on any thread. Raises EFCreateError, EFOpenError, EWriteError.
    static void WriteSave(const TAlertFileSave& save);

private:
    void CheckIndex(int AIndex, int upper) const;

    std::vector<std::unique_ptr<TAlert>> FList;
    int FNextID = 1;
    quint64 FRevision = 0;
    // The absolute path of a file whose load was not clean (it stopped, or the text read is not
    // all the file held); its first replacement keeps it as a backup.
    QString FUncleanFile;
};

// The position of the last alert carrying ID, 0 when none does.
int IndexOfAlertID(const TAlertList& list, int ID);

// The position of the alert with that serial, -1 when it is no longer in the list.
int PositionOfSerial(const TAlertList& list, qint64 serial);
