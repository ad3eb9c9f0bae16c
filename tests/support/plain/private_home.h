#pragma once
// Points HOME and the XDG folders at a fresh temporary folder, so that no test
// reads or writes the real user's settings, data or documents. Called by both
// test mains before any test runs; the folder is removed at exit.
#include <string>

namespace testsupport {

void UsePrivateHome();
const std::string& PrivateHome();

}  // namespace testsupport
