// The command-line host: engraves each input file in turn and writes the
// files the library hands back into the output folder.
#include "apis.hh"
#include "log-display.hh"
#include "log-names.hh"
#include "output-files.hh"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const char program_name[] = "vorantel";

void
print_usage_line (FILE *out)
{
  fprintf (out, "Usage: %s [OPTION]... FILE...\n", program_name);
}

void
print_help ()
{
  print_usage_line (stdout);
  fputs ("Typeset music and/or produce MIDI from FILE.\n"
         "\n"
         "  -o DIR      write output files into DIR (default: the input's "
         "folder)\n"
         "  -I DIR      add DIR to the include search path; may be repeated\n"
         "  --safe      engrave every FILE in safe mode, for untrusted scores\n"
         "              (the same as VORANTEL_INIT_SAFE=#t)\n"
         "  --keep-request-names\n"
         "              show the log with the library's own source names\n"
         "              (data:HASH.vo) instead of the FILE names given\n"
         "  --help      show this help and exit\n"
         "  --version   show the program name and version and exit\n"
         "\n"
         "A FILE of - reads standard input (shown as <stdin>).\n"
         "\n"
         "Exit status: 0 when every FILE engraved without error, 1 when any\n"
         "FILE had an error (its log says which) or a fatal error ended the\n"
         "run, 2 for a usage error or a FILE that cannot be read (the other\n"
         "files are still engraved).\n",
         stdout);
}

// The values also rank severity: main merges them with std::max, so an unreadable file (2)
// outweighs an engraving error (1), whatever the order of the inputs.
enum Status
{
  status_ok = 0,
  status_error = 1,
  status_usage = 2,
};

// Does not return, which is why the option switch in main needs no break after calling it.
[[noreturn]] void
usage_error (const std::string &message)
{
  fprintf (stderr, "%s: %s\n", program_name, message.c_str ());
  print_usage_line (stderr);
  exit (status_usage);
}

bool
read_input (const std::string &name, std::string *text)
{
  std::ostringstream buf;
  if (name == "-")
    buf << std::cin.rdbuf ();
  else
    {
      struct stat st;
      // Opening a directory as a stream can succeed and fail only on reading. Testing first gives
      // the caller, which prints strerror (errno), a fitting reason.
      if (stat (name.c_str (), &st) == 0 && S_ISDIR (st.st_mode))
        {
          errno = EISDIR;
          return false;
        }
      std::ifstream in (name, std::ios::binary);
      if (!in)
        return false;
      // An empty file sets the fail bit of buf, not the bad bit of in, so it counts as read and
      // gives empty text.
      buf << in.rdbuf ();
      if (in.bad ())
        return false;
    }
  *text = buf.str ();
  return true;
}

// Moves standard error aside while the library runs: the library shows
// each message there once itself, and the host prints the log it receives
// afterwards.  What the library wrote is shown only when the process ends
// inside the call (a fatal error), so that the message is not lost.
class Quiet_stderr
{
  // Static because the exit handler receives no object. A value of -1 means that standard error is
  // not diverted, so only one diversion can be active at a time.
  static inline int saved_ = -1;
  static inline FILE *spill_ = nullptr;

  static void restore ()
  {
    if (saved_ < 0)
      return;
    // Flushed while the descriptor still leads to the spill file; otherwise buffered library text
    // would come out on the real standard error.
    fflush (stderr);
    dup2 (saved_, STDERR_FILENO);
    close (saved_);
    saved_ = -1;
  }

  // Runs at exit. exit does not destroy automatic objects, so saved_ is still set when the process
  // ends inside the engraving call; after a normal return the destructor has reset it and nothing
  // is shown.
  static void flush_spill ()
  {
    if (saved_ < 0)
      return;
    restore ();
    // The diverted descriptor shares its file offset with spill_, so the offset stands after the
    // last byte written and reading must go back to the start.
    rewind (spill_);
    char buf[4096];
    for (size_t n; (n = fread (buf, 1, sizeof buf, spill_)) > 0;)
      fwrite (buf, 1, n, stderr);
    fflush (stderr);
  }

public:
  Quiet_stderr ()
  {
    // One object is built for each input, but the static initializer registers the handler just
    // once.
    static bool registered = (atexit (flush_spill), true);
    (void)registered;
    // Sends out what the host has already printed before the descriptor changes.
    fflush (stderr);
    spill_ = tmpfile ();
    // Without a temporary file saved_ stays -1: the library's messages appear directly and both
    // restore paths do nothing.
    if (!spill_)
      return;
    saved_ = dup (STDERR_FILENO);
    dup2 (fileno (spill_), STDERR_FILENO);
  }
  // A normal return drops the spilled text, as closing a tmpfile deletes it.
  ~Quiet_stderr ()
  {
    restore ();
    if (spill_)
      fclose (spill_);
    spill_ = nullptr;
  }
};

// State of one input that the output callbacks share. They run while standard error is diverted,
// so write errors are collected here and shown after the log.
struct Input_run
{
  std::string stem;
  std::string out_dir;
  std::vector<std::string> errors;

  void write (const std::string &received, const Buffer<unsigned char> &buf,
              bool drop_nul)
  {
    std::string error = save_received_file (out_dir, stem, received,
                                            buf.bytes.get (), drop_nul);
    if (!error.empty ())
      errors.push_back (error);
  }
};
} // namespace

int
main (int argc, char **argv)
{
  // POSIX getopt knows no long options: take this host's own first.
  std::vector<char *> args{argv[0]};
  bool safe = false;
  bool keep_request_names = false;
  for (int i = 1; i < argc; i++)
    {
      std::string arg = argv[i];
      if (arg == "--")
        {
          // The "--" is copied as well, so getopt stops there and a later name such as "--help" is
          // taken as a file.
          args.insert (args.end (), argv + i, argv + argc);
          break;
        }
      if (arg == "--help")
        {
          print_help ();
          return 0;
        }
      if (arg == "--version")
        {
          printf ("%s (Zem Vorantel) %s\n", program_name, VORA_HOST_VERSION);
          return 0;
        }
      if (arg == "--safe")
        {
          safe = true;
          continue;
        }
      if (arg == "--keep-request-names")
        {
          keep_request_names = true;
          continue;
        }
      if (arg.size () > 2 && arg.compare (0, 2, "--") == 0)
        usage_error ("unknown option " + arg);
      args.push_back (argv[i]);
      // Takes the value along unseen: in "-o --safe" the folder is named "--safe" and safe mode
      // stays off.
      if ((arg == "-o" || arg == "-I") && i + 1 < argc)
        args.push_back (argv[++i]);
    }
  // Ends the array with a null as argv does; nargs leaves it out of the count.
  args.push_back (nullptr);

  std::string out_dir;
  std::vector<std::string> include_dirs;
  // With opterr at 0 and the leading colon in the option string, getopt prints nothing and returns
  // ':' for a missing argument, so the messages come from usage_error.
  opterr = 0;
  int opt;
  int nargs = int (args.size ()) - 1;
  while ((opt = getopt (nargs, args.data (), ":o:I:")) != -1)
    switch (opt)
      {
      case 'o':
        out_dir = optarg;
        break;
      case 'I':
        include_dirs.push_back (optarg);
        break;
      case ':':
        usage_error (std::string ("option -") + char (optopt)
                     + " needs an argument");
      default:
        usage_error (std::string ("unknown option -") + char (optopt));
      }
  if (optind >= nargs)
    usage_error ("no input file");

  // The library reads its program options from the environment.
  if (safe)
    setenv ("VORANTEL_INIT_SAFE", "#t", 1);
  VoraEx::initialize (argv[0]);

  Log_display display (stderr);
  int status = status_ok;
  for (int i = optind; i < nargs; i++)
    {
      std::string input = args[i];
      std::string text;
      if (!read_input (input, &text))
        {
          display.show_line (std::string (program_name) + ": cannot read "
                             + input + ": " + strerror (errno));
          status = std::max<int> (status, status_usage);
          continue;
        }

      Input_run run;
      run.stem = input_stem (input);
      std::string folder = input_folder (input);
      // The -o folder wins. Standard input has no folder of its own, so its files go to the
      // current one.
      run.out_dir = !out_dir.empty () ? out_dir
                    : folder.empty () ? "."
                                      : folder;

      VoraEx::EngraveOptions options;
      options.include_dirs = include_dirs;
      // Comes after the -I folders in the list; standard input adds none.
      if (!folder.empty ())
        options.include_dirs.push_back (folder);
      std::string log;
      // Each call replaces the text, so the last log received is the one shown. The callbacks
      // refer to locals of this iteration and must not be called once it ends.
      options.log_callback = [&log] (const std::string &text) { log = text; };
      options.output_callback = [&run] (const std::string &name,
                                        const Buffer<unsigned char> &buf) {
        run.write (name, buf, true);
      };
      options.midi_callback = [&run] (const std::string &name,
                                      const Buffer<unsigned char> &buf) {
        run.write (name, buf, false);
      };

      int result;
      {
        // The inner block ends the diversion before display writes to standard error below.
        Quiet_stderr quiet;
        result = VoraEx::engrave (text, options);
      }
      if (!keep_request_names)
        {
          // Written files are named as the user finds them: in the folder
          // of -o, else in the input's folder as the input names it.
          std::string shown = !out_dir.empty ()                    ? out_dir
                              : input.find ('/') != std::string::npos ? folder
                                                                      : "";
          // Without -o, "scores/a.vo" is shown as "scores/a" and "a.vo" as "a". The test keeps a
          // folder of "/" from getting a second slash.
          if (!shown.empty () && shown.back () != '/')
            shown += '/';
          log = with_user_names (log, request_source_name (text),
                                 input == "-" ? "<stdin>" : input,
                                 shown + run.stem);
        }
      display.show_log (log);
      for (const std::string &error : run.errors)
        display.show_line (std::string (program_name) + ": " + error);
      // A file that could not be written counts as an error even when the engraving itself
      // succeeded.
      if (result != 0 || !run.errors.empty ())
        status = std::max<int> (status, status_error);
    }
  display.finish ();
  return status;
}
