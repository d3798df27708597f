#include "gui/widgets/AlertWindowManager.h"

TAlertWindowManager::TAlertWindowManager(QObject* parent) : QObject(parent) {}

TAlertWindowManager::~TAlertWindowManager() = default;

void TAlertWindowManager::CloseAll() {}
