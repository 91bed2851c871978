#include "check/check_run.h"

int main(int argc, char** argv) { return wall::check::run_check(argc, argv); }
