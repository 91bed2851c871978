#include "check/posix/check_run.h"

int main(int argc, char** argv) { return wedge::check::run_check(argc, argv); }
