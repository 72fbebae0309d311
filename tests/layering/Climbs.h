// A header that reaches the application past its include folder: the
// include check must refuse it.
#pragma once

#include "../../src/shell/QkApp.h"
