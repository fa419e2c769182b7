#ifndef INPUT_HH
#define INPUT_HH

#include "smobs.hh"

#include <cstdint>
#include <string>

class Source_file;

// A range of a source text that locates messages by file, line and
// column.  Without a source file it is the null location.
class Input : public Simple_smob<Input>
{
public:
  static char const *const type_p_name_;
  static SCM equal_p (SCM a, SCM b);
  int print_smob (SCM port, scm_print_state *) const;

  Input () = default;
  Input (Input const &) = default;
  Input &operator= (Input const &) = default;

  void set (Source_file *source_file, char const *start, char const *end);
  // Null for the null location.
  Source_file *get_source_file () const
  {
    return scm_is_false (source_file_)
             ? nullptr
             : reinterpret_cast<Source_file *> (SCM_SMOB_DATA (source_file_));
  }
  char const *start () const { return start_; }
  char const *end () const { return end_; }
  Input spot () const { return *this; }
  void set_spot (Input const &other) { *this = other; }
  // The range from the start of FIRST to the end of LAST.
  void set_location (Input const &first, Input const &last);
  void step_forward ();

  int64_t line_number () const;
  int64_t end_line_number () const;
  int64_t column_number () const;
  int64_t end_column_number () const;
  void get_counts (int64_t *line, int64_t *chars, int64_t *column,
                   int64_t *bytes) const;
  std::string line_number_string () const;
  std::string file_string () const;
  std::string location_string () const;
  std::string message_location () const;
  std::string message_string (std::string const &text) const;

  [[noreturn]] void error (std::string const &text) const;
  void programming_error (std::string const &text) const;
  void non_fatal_error (std::string const &text) const;
  void warning (std::string const &text) const;
  void message (std::string const &text) const;
  void debug_output (std::string const &text) const;

private:
  void counts_at (char const *pos, int64_t *line, int64_t *chars,
                  int64_t *column, int64_t *bytes) const;

  char const *start_ = nullptr;
  char const *end_ = nullptr;
  // The source file's cell, #f for none.  The collector sees it wherever
  // the location lies in scanned memory or on the stack, so a location
  // keeps its text alive without a mark hook.
  SCM source_file_ = SCM_BOOL_F;
};

// The location of objects that have none.
extern Input dummy_input_global;

// Calls PROC with the arguments while the fluid %location holds LOCATION
// (#f when LOCATION is no Input); the binding ends however the call ends.
SCM with_location (SCM location, SCM proc);
SCM with_location (SCM location, SCM proc, SCM a1);
SCM with_location (SCM location, SCM proc, SCM a1, SCM a2);
SCM with_location (SCM location, SCM proc, SCM a1, SCM a2, SCM a3);
SCM with_location (SCM location, SCM proc, SCM a1, SCM a2, SCM a3, SCM a4);
SCM with_location (SCM location, SCM proc, SCM a1, SCM a2, SCM a3, SCM a4,
                   SCM a5);

// The value of a fluid, read at most once, on first need.
class Fluid
{
public:
  explicit Fluid (SCM fluid);
  // The fluid %location.
  Fluid ();
  operator SCM () const
  {
    if (SCM_UNBNDP (value_))
      value_ = scm_fluid_ref (fluid_);
    return value_;
  }

private:
  SCM const fluid_;
  mutable SCM value_ = SCM_UNDEFINED;
};

#endif // INPUT_HH
