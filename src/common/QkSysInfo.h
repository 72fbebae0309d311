#pragma once

#include <QString>

// Names the operation log records.

// The computer's name, at most 15 characters; empty when unknown.
QString GetComputerNameText();

// The signed-in user's login name; empty when unknown.
QString GetUserNameText();
