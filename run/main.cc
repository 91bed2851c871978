#include "io/run_time_errors.h"
#include "run/run_control.h"

int main() {
  wedge::io::start_console_events();
  wedge::run::run_program();
}
