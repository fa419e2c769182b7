#ifndef GETOPT_LONG_HH
#define GETOPT_LONG_HH

#include <cstdio>
#include <string>

// One row of an option table.  A table ends with a row whose short name
// is 0 and whose long name is null.
struct Long_option_init
{
  char const *argument_name_; // null when the option takes no argument
  char const *long_name_;
  char short_name_;
  char const *help_text_;

  std::string to_string () const;
  std::string str_for_help () const;
  static std::string table_string (Long_option_init const *rows);
  static int compare (Long_option_init const &a, Long_option_init const &b);
};

// Short options (-xyz, -ofile, -o file) and long options (--name,
// --name=value, --name value, abbreviations allowed) of a command line.
// Options end at the first plain argument, at "-" and at "--".
class Getopt_long
{
public:
  enum Errorcod
  {
    ERR_NONE,
    ERR_MISSING_ARGUMENT,
    ERR_UNEXPECTED_ARGUMENT,
    ERR_UNRECOGNIZED_OPTION,
    ERR_INVALID_ARGUMENT,
  };

  Getopt_long (int argc, char const *const *argv, Long_option_init const *options);

  bool ok () const { return arg_pos_ < arg_count_; }
  Long_option_init const *operator() ();
  void next ();
  char const *current_arg () const;
  char const *get_next_arg ();
  long get_argument_index ();
  // Records CODE; unless the error stream is null, reports it and ends
  // the process with status 2.
  void report (Errorcod code);

  Long_option_init const *current_option_ = nullptr;
  char const *option_argument_ = nullptr;
  Errorcod last_error_ = ERR_NONE;
  FILE *error_stream_ = stderr;

private:
  Long_option_init const *parselong ();
  Long_option_init const *parseshort ();

  Long_option_init const *options_;
  int option_count_ = 0;
  int char_pos_ = 0;
  int arg_pos_ = 1;
  char const *const *args_;
  int arg_count_;
};

#endif // GETOPT_LONG_HH
