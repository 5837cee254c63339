#pragma once
// Failures that no caller handles (a record without a field an action reads,
// a failed request a page can't go on without) are handed to the main
// window's handler of unexpected errors. Code that runs from a slot, a timer
// or an event loop catches its own exceptions and calls reportUnexpectedError
// instead of letting them cross the loop. The main window puts its handler in
// at start; until then a report is a console line.
#include <QString>

#include <exception>
#include <functional>

using UnexpectedErrorHandler = std::function<void(const QString &type, const QString &message)>;

// The handler in use; an empty function restores the console line.
void setUnexpectedErrorHandler(UnexpectedErrorHandler handler);
void reportUnexpectedError(const QString &type, const QString &message);
// The exception's type name and text.
void reportUnexpectedError(const std::exception &error);
// Any exception, also one of no standard type.
void reportUnexpectedError(const std::exception_ptr &error);

// Runs a step of a slot, timer or event loop; whatever it throws goes to the
// handler instead of crossing the loop. False when the step failed.
template <typename Step>
bool guarded(Step &&step)
{
    try {
        step();
        return true;
    } catch (...) {
        reportUnexpectedError(std::current_exception());
        return false;
    }
}
