/*
 * Forks a test body into a child process and hands the parent its exit status and captured output,
 * so that start-up and fatal errors can be tested without ending the test program. The parent
 * creates the capture files and waits; the child sets up its environment and standard streams,
 * runs the body and leaves with _exit. The other functions serve those bodies: staged start-up,
 * evaluation that ends the process on an error, and engraving of a single request.
 */
#include "child.hh"

#include "apis.hh"
#include "vora-guile.hh"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{
// The child writes through a descriptor that shares its offset with this one, so the read has to
// begin with a rewind. Closing a tmpfile also deletes it.
std::string
slurp (FILE *file)
{
  std::string text;
  rewind (file);
  char buf[4096];
  for (size_t n; (n = fread (buf, 1, sizeof buf, file)) > 0;)
    text.append (buf, n);
  fclose (file);
  return text;
}

void
clear_vorantel_environment ()
{
  // Names are collected first, because unsetenv changes the array that the loop walks.
  std::vector<std::string> names;
  for (char **e = environ; *e; e++)
    {
      std::string entry = *e;
      std::string name = entry.substr (0, entry.find ('='));
      if (name.compare (0, 8, "VORANTEL") == 0
          || name.compare (0, 6, "GUILE_") == 0)
        names.push_back (name);
    }
  for (const std::string &name : names)
    unsetenv (name.c_str ());
}
} // namespace

Child_result
run_child (const Env &env, const std::function<void ()> &body)
{
  FILE *out = tmpfile ();
  FILE *err = tmpfile ();
  // Text still buffered at the fork would exist in both processes and could be written twice.
  fflush (nullptr);
  pid_t pid = fork ();
  if (pid == 0)
    {
      // Clearing comes before ENV is applied; the other way round, the VORANTEL_DATADIR of
      // staged_env would be lost.
      clear_vorantel_environment ();
      for (const auto &[name, value] : env)
        if (value)
          setenv (name.c_str (), value->c_str (), 1);
        else
          unsetenv (name.c_str ());
      int null_fd = open ("/dev/null", O_RDONLY);
      dup2 (null_fd, STDIN_FILENO);
      dup2 (fileno (out), STDOUT_FILENO);
      dup2 (fileno (err), STDERR_FILENO);
      body ();
      // _exit flushes no buffers, so a body that ends the process early has to flush for itself.
      std::cout.flush ();
      fflush (nullptr);
      _exit (0);
    }
  Child_result result;
  int status = 0;
  waitpid (pid, &status, 0);
  // A child killed by signal 11, for example, gives 128 + 11 = 139.
  result.status
      = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
  result.out = slurp (out);
  result.err = slurp (err);
  return result;
}

namespace
{
// Removed when the test program ends (children leave with _exit).
struct Temp_dirs
{
  std::vector<std::string> dirs;
  ~Temp_dirs ()
  {
    for (const std::string &dir : dirs)
      if (system (("rm -rf '" + dir + "'").c_str ()) != 0)
        fprintf (stderr, "cannot remove %s\n", dir.c_str ());
  }
} temp_dirs;
} // namespace

std::string
make_temp_dir ()
{
  const char *base = getenv ("TMPDIR");
  std::string templ = std::string (base ? base : "/tmp") + "/vo-entry-XXXXXX";
  // mkdtemp replaces the X's in place, so templ then holds the real name.
  if (!mkdtemp (templ.data ()))
    abort ();
  temp_dirs.dirs.push_back (templ);
  return templ;
}

Env
staged_env (Env extra)
{
  Env env = {{"VORANTEL_DATADIR", VO_TEST_DATADIR},
             {"HOME", make_temp_dir ()},
             {"LANG", "C.UTF-8"}};
  // The extras go last: run_child applies entries in order, so an extra HOME overrides the fresh
  // one.
  env.insert (env.end (), extra.begin (), extra.end ());
  return env;
}

void
start_library ()
{
  VoraEx::initialize ("/no/such/dir/bin/vorantel");
}

namespace
{
SCM
eval_body (void *expr)
{
  return scm_c_eval_string (static_cast<const std::string *> (expr)->c_str ());
}

SCM
eval_failed (void *expr, SCM key, SCM args)
{
  fprintf (stderr, "uncaught Scheme error in the child, evaluating %s: %s\n",
           static_cast<const std::string *> (expr)->c_str (),
           vo_error_message (key, args).c_str ());
  fflush (nullptr);
  _exit (1);
}
} // namespace

SCM
eval_checked (const std::string &expr)
{
  return scm_internal_catch (SCM_BOOL_T, eval_body,
                             const_cast<std::string *> (&expr), eval_failed,
                             const_cast<std::string *> (&expr));
}

std::string
eval_to_string (const std::string &expr)
{
  return vo_scm_write_string (eval_checked (expr));
}

void
write_file (const std::string &path, const std::string &text)
{
  std::ofstream (path, std::ios::binary) << text;
}

bool
contains (const std::string &text, const std::string &part)
{
  return text.find (part) != std::string::npos;
}

Engraved
engrave_request (const std::string &text)
{
  Engraved r;
  VoraEx::EngraveOptions options;
  options.log_callback = [&r] (const std::string &t) { r.log = t; };
  options.output_callback = [&r] (const std::string &name,
                                  const Buffer<unsigned char> &b) {
    r.files += name + "\n" + std::string (b.bytes->begin (), b.bytes->end ());
  };
  options.midi_callback = options.output_callback;
  r.level = VoraEx::engrave (text, options);
  return r;
}
