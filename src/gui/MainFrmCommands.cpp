// The main window's commands: add, edit and delete alerts, load, save, hide.

#include "gui/MainFrm.h"

#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTableView>

void TMainForm::aAddTimerExecute() {
    AddAlert(dmTimer);
}

void TMainForm::aAddClockExecute() {
    AddAlert(dmClock);
}

void TMainForm::aHideExecute() {
    ToggleMainWindow();
}

void TMainForm::aSaveExecute() {
    AlertList->SaveToFile(DataFilePath());
}

void TMainForm::aLoadExecute() {
    AlertList->LoadFromFile(DataFilePath());
    AlertDataSource->DataChanged();
}

void TMainForm::AddAlert(TAlertDialogMode mode) {
    auto alert = std::make_unique<TAlert>(AlertList->NextID());
    if (ShowAlertDialog(*alert, mode)) {
        AlertList->Add(std::move(alert));
        AlertDataSource->DataChanged();
    }
}

void TMainForm::EditAlert(TAlert& alert) {
    if (ShowAlertDialog(alert, dmEdit))
        AlertDataSource->DataChanged();
}

void TMainForm::aEditAlertExecute() {}

void TMainForm::aDeleteExecute() {}
