#pragma once
// What the pages make of a web API answer: no answer at all (a failed
// request gives "null") is a failure for the handler of unexpected errors;
// code 1003 turns a request down with a message for the user.
#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace webapi {

// For a refusal, the text to show: its message, or a standard text when it
// brings none; nothing for any other answer.
std::optional<QString> refusalText(const nlohmann::ordered_json &envelope);

// What a dialog that sends something tells the user about the answer
// (JSON text, or "null" for none): nothing when it was taken, else the
// refusal's message or, without one, a request to try again.
std::optional<QString> sendFailureText(const QString &answer);

// The text a page shows when a request brought no answer.
QString noAnswerText();
// Hands a request without answer to the handler of unexpected errors, with the web site.
void reportNoAnswer();

}  // namespace webapi
