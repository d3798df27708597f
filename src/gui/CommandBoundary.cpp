/*
 * The program's own exceptions show Message(), standard ones what() read as local 8-bit text;
 * other thrown types pass on.
 */
#include "gui/CommandBoundary.h"

#include "core/Errors.h"
#include "gui/Boxes.h"

#include <exception>

bool CommandBoundary::RunCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const Exception& error) {
        Boxes::ShowError(error.Message());
    } catch (const std::exception& error) {
        Boxes::ShowError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}
