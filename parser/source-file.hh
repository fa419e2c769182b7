#ifndef SOURCE_FILE_HH
#define SOURCE_FILE_HH

#include "interval.hh"
#include "smobs.hh"

#include <cstdint>
#include <string>
#include <vector>

// One input text held whole in memory.  Positions are pointers into the
// text, which never changes after construction.  A reference object,
// protected from its construction until released; locations into the
// text keep it alive.
class Source_file : public Smob<Source_file>
{
public:
  static char const *const type_p_name_;
  int print_smob (SCM port, scm_print_state *) const;

  Source_file (std::string const &name, std::string const &text);
  // The file NAME, or the host's standard input for "-"; an empty text
  // (after a warning) when it cannot be read.
  explicit Source_file (std::string const &name);
  virtual ~Source_file ();

  // True for a position within the text, its end included.
  bool contains (char const *pos) const;
  // The 1-based line of POS plus the line offset; 0 outside the text.
  int64_t get_line (char const *pos) const;
  // The byte range of the line of POS, without its newline.
  Interval_t<size_t> line_slice (char const *pos) const;
  std::string line_string (char const *pos) const;
  void get_counts (char const *pos, int64_t *line, int64_t *chars,
                   int64_t *column, int64_t *bytes) const;
  // The line of POS broken at POS, the rest indented to its column.
  std::string quote_input (char const *pos) const;
  std::string file_line_column_string (char const *pos) const;
  // The name to show in messages.
  std::string name_string () const;
  std::string const &name () const { return name_; }
  size_t length () const { return text_.size (); }
  char const *c_str () const { return text_.data (); }

  // The name later messages use, as a renaming statement gives it.
  void set_name (std::string const &name) { name_ = name; }
  // Makes POS read LINE; with a null POS the first line reads LINE + 1.
  void set_line (char const *pos, int64_t line);
  // Makes the first line's columns count from COLUMN (0-based): a text
  // taken from the middle of a line of another file.
  void set_first_column (int64_t column) { first_column_ = column; }

private:
  void init_newlines ();

  std::vector<char const *> newline_positions_;
  std::string text_;
  std::string name_;
  int64_t line_offset_ = 0;
  int64_t first_column_ = 0;
};

// The bytes of the regular file NAME, its first LIMIT bytes when LIMIT is
// neither 0 nor above its size; a warning and "" when it cannot be read.
std::string gulp_file (std::string const &name, size_t limit);

#endif // SOURCE_FILE_HH
