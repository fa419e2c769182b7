// A handle that srfi-1 does not provide fails the boot with one
// "SCM ERROR: " line in the log.

#include "guile-init.hh"
#include "vora-config.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <cstdio>
#include <string>

namespace Srfi_1
{
Scm_variable no_such_procedure (module, "no-such-srfi-1-procedure");
} // namespace Srfi_1

int
main ()
{
  std::string log;
  bool ok;
  {
    Log_capture capture;
    ok = vo_boot_guile (VORA_SOURCE_DATADIR, VORA_BUILD_DATADIR);
    log = capture.text ();
  }
  fputs (log.c_str (), stdout);

  int lines = 0;
  for (size_t pos = 0; (pos = log.find ("SCM ERROR: ", pos)) != std::string::npos;
       pos++)
    lines++;
  bool const one_line = log.find ('\n') == log.size () - 1;
  if (ok || lines != 1 || !one_line)
    {
      printf ("FAIL: boot %s, %d \"SCM ERROR: \" lines\n",
              ok ? "succeeded" : "failed", lines);
      return 1;
    }
  return 0;
}
