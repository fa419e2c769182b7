/*
 * Walks the words of a command line and matches them against an option table that ends at the row
 * with neither a short nor a long name. Each call of the object yields one option and leaves its
 * argument, if it takes one, in option_argument_. arg_pos_ is the current word and char_pos_ the
 * place inside it, which is above 0 within a group such as "-ab". Null ends the options but also
 * follows an unrecognized one; last_error_ tells the two apart.
 */
#include "getopt-long.hh"

#include "international.hh"
#include "std-string.hh"

#include <algorithm>
#include <cstdlib>
#include <cstring>

std::string
Long_option_init::to_string () const
{
  std::string s;
  if (short_name_)
    s = std::string ("-") + short_name_;
  if (short_name_ && long_name_)
    s += ", ";
  if (long_name_)
    s += std::string ("--") + long_name_;
  return s;
}

std::string
Long_option_init::str_for_help () const
{
  // Blanks stand in for a missing short name, so that long names line up: "-h, --help" above "
  // --help".
  std::string s = short_name_ ? std::string ("-") + short_name_ : "  ";
  s += short_name_ && long_name_ ? ", " : "  ";
  if (long_name_)
    s += std::string ("--") + long_name_;
  if (argument_name_)
    s += (long_name_ ? "=" : " ") + _ (argument_name_);
  return s;
}

std::string
Long_option_init::table_string (Long_option_init const *rows)
{
  // The first pass finds the widest option text, which the second needs to place the help column.
  size_t wid = 0;
  for (Long_option_init const *r = rows; r->short_name_ || r->long_name_; r++)
    wid = std::max (wid, r->str_for_help ().size ());

  std::string table;
  for (Long_option_init const *r = rows; r->short_name_ || r->long_name_; r++)
    {
      std::string line = "  " + r->str_for_help ();
      // Two columns of indent and at least three of gap: for a width of 10, help starts after 15
      // columns and its further lines after 17.
      line.resize (wid + 5, ' ');
      std::string help = _ (r->help_text_);
      replace_all (&help, "\n", "\n" + std::string (wid + 7, ' '));
      table += line + help + "\n";
    }
  return table;
}

int
Long_option_init::compare (Long_option_init const &a, Long_option_init const &b)
{
  auto text = [] (char const *s) { return std::string (s ? s : ""); };
  // An option sorts by its short name if it has one, otherwise by its long name; so "h" comes
  // before a long-only "help".
  auto key = [&] (Long_option_init const &o) {
    return o.short_name_ ? std::string (1, o.short_name_) : text (o.long_name_);
  };
  int c;
  // The casts keep characters above 127 from comparing as negative numbers.
  if (a.short_name_ && b.short_name_ && a.short_name_ != b.short_name_)
    c = static_cast<unsigned char> (a.short_name_) - static_cast<unsigned char> (b.short_name_);
  else if (a.short_name_ && a.short_name_ == b.short_name_)
    c = a.long_name_ ? text (a.long_name_).compare (std::string (1, b.short_name_))
                     : std::string (1, a.short_name_).compare (text (b.long_name_));
  else
    c = key (a).compare (key (b));
  return (c > 0) - (c < 0);
}

// The options and arguments handed out later point into the caller's table and strings, so both
// must outlive their use.
Getopt_long::Getopt_long (int argc, char const *const *argv,
                          Long_option_init const *options)
  : options_ (options), args_ (argv), arg_count_ (argc)
{
  while (options_[option_count_].short_name_ || options_[option_count_].long_name_)
    option_count_++;
}

void
Getopt_long::next ()
{
  last_error_ = ERR_NONE;
  // Leaves a word once its end is reached, and passes over empty words as well. After the last
  // letter of "-ab", char_pos_ is 3 and the next word begins at 0.
  while (arg_pos_ < arg_count_ && !args_[arg_pos_][char_pos_])
    {
      arg_pos_++;
      char_pos_ = 0;
    }
}

char const *
Getopt_long::current_arg () const
{
  if (arg_pos_ >= arg_count_)
    return nullptr;
  return args_[arg_pos_] + char_pos_;
}

char const *
Getopt_long::get_next_arg ()
{
  char const *a = current_arg ();
  if (a)
    {
      arg_pos_++;
      char_pos_ = 0;
    }
  return a;
}

Long_option_init const *
Getopt_long::operator() ()
{
  if (!ok ())
    return nullptr;
  next ();
  if (!ok ())
    return nullptr;

  // At 0 a new word begins and its kind must be decided; otherwise the remaining letters of a
  // group are read as short options.
  if (!char_pos_)
    {
      char const *arg = args_[arg_pos_];
      // A word without a dash, a lone "-" and a bare "--" end the options, and arg_pos_ stays on
      // that word.
      if (arg[0] != '-' || !arg[1])
        return nullptr;
      if (arg[1] == '-')
        return arg[2] ? parselong () : nullptr;
      char_pos_ = 1;
    }
  return parseshort ();
}

Long_option_init const *
Getopt_long::parselong ()
{
  char const *name = args_[arg_pos_] + 2;
  char const *equals = strchr (name, '=');
  size_t len = equals ? static_cast<size_t> (equals - name) : strlen (name);

  current_option_ = nullptr;
  // Only the typed length is compared, so names can be abbreviated: "--out=x" compares three
  // letters and matches "output". The first match in table order is taken.
  for (int i = 0; i < option_count_ && !current_option_; i++)
    if (options_[i].long_name_ && !strncmp (options_[i].long_name_, name, len))
      current_option_ = options_ + i;
  if (!current_option_)
    {
      // The position has not moved yet, because report quotes the word at arg_pos_.
      report (ERR_UNRECOGNIZED_OPTION);
      return nullptr;
    }

  // Moves on before the argument is sought, so that arg_pos_ already names the word that may hold
  // it.
  arg_pos_++;
  char_pos_ = 0;
  option_argument_ = nullptr;
  if (current_option_->argument_name_)
    {
      // Text after "=" comes before the next word, and "--out=" counts as an empty argument, not a
      // missing one.
      if (equals)
        option_argument_ = equals + 1;
      else if (arg_pos_ < arg_count_ && args_[arg_pos_])
        option_argument_ = args_[arg_pos_++];
      else
        report (ERR_MISSING_ARGUMENT);
    }
  else if (equals)
    report (ERR_UNEXPECTED_ARGUMENT);
  return current_option_;
}

Long_option_init const *
Getopt_long::parseshort ()
{
  char c = args_[arg_pos_][char_pos_];
  current_option_ = nullptr;
  for (int i = 0; i < option_count_ && !current_option_; i++)
    if (options_[i].short_name_ == c)
      current_option_ = options_ + i;
  if (!current_option_)
    {
      report (ERR_UNRECOGNIZED_OPTION);
      return nullptr;
    }

  char_pos_++;
  option_argument_ = nullptr;
  if (current_option_->argument_name_)
    {
      // The rest of the word is the argument if there is any, as in "-ofile"; otherwise it is the
      // next word, as in "-o file".
      if (args_[arg_pos_][char_pos_])
        {
          option_argument_ = args_[arg_pos_] + char_pos_;
          arg_pos_++;
        }
      else
        {
          if (arg_pos_ + 1 < arg_count_)
            option_argument_ = args_[arg_pos_ + 1];
          // Skips the option and its argument; the limit keeps the position at the end when the
          // argument is missing.
          arg_pos_ = std::min (arg_pos_ + 2, arg_count_);
          if (!option_argument_)
            report (ERR_MISSING_ARGUMENT);
        }
      // Both branches have moved to another word. An option without an argument keeps char_pos_,
      // so the next call goes on within the group.
      char_pos_ = 0;
    }
  return current_option_;
}

// Gives 0 after a failure too, so a caller that set no error stream must look at last_error_ to
// tell it from a real 0.
long
Getopt_long::get_argument_index ()
{
  long l = 0;
  if (!option_argument_ || sscanf (option_argument_, "%ld", &l) != 1)
    {
      report (ERR_INVALID_ARGUMENT);
      return 0;
    }
  return l;
}

void
Getopt_long::report (Errorcod code)
{
  // Recorded even without a stream. With a stream, an error ends the process with status 2, so the
  // code after a report call runs only when there is none.
  last_error_ = code;
  if (!error_stream_ || code == ERR_NONE)
    return;

  std::string option = current_option_ ? current_option_->to_string () : "";
  std::string str;
  switch (code)
    {
    case ERR_MISSING_ARGUMENT:
      str = _f ("option `%s' requires an argument", option);
      break;
    case ERR_UNEXPECTED_ARGUMENT:
      str = _f ("option `%s' does not allow an argument", option);
      break;
    case ERR_UNRECOGNIZED_OPTION:
      // Within a group only the offending letter is quoted: an unknown q in "-vq" is shown as
      // "-q". For a long option the whole word is shown.
      if (char_pos_)
        str = _f ("unrecognized option: `%s'",
                  std::string ("-") + args_[arg_pos_][char_pos_]);
      else
        str = _f ("unrecognized option: `%s'", std::string (args_[arg_pos_]));
      break;
    case ERR_INVALID_ARGUMENT:
      str = _f ("invalid argument `%s' to option `%s'",
                std::string (option_argument_ ? option_argument_ : ""), option);
      break;
    default:
      return;
    }
  fprintf (error_stream_, "%s: %s\n", arg_count_ > 0 && args_[0] ? args_[0] : "",
           str.c_str ());
  exit (2);
}
