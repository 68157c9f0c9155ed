// The teacher's window is not in the Windows build yet: without a command
// the program says which commands it has.
#include "app/class_window.h"

#include "votelog/exit_status.h"

namespace ombrivote {

int RunLessonWindow(const classroom::ClassOptions&, const classroom::ClassSystem&, std::ostream& err)
{
    err << classroom::ProgramName << ": a command is needed: run, export, list or forget (see --help)\n";
    return votelog::ExitStatus::Usage;
}

}  // namespace ombrivote
