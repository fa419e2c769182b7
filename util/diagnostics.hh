#ifndef DIAGNOSTICS_HH
#define DIAGNOSTICS_HH

#include <string>

class Input;

// Message operations for objects that know their place in the input.
class Diagnostics
{
public:
  // Where the object stands in the input, or null.
  virtual const Input *origin () const = 0;

  [[noreturn]] void error (std::string const &message) const;
  void non_fatal_error (std::string const &message) const;
  void warning (std::string const &message) const;
  void programming_error (std::string const &message) const;
  void message (std::string const &message) const;
  void debug_output (std::string const &message) const;

protected:
  ~Diagnostics () = default;
};

// Messages located at a given place of the input (unlocated for null).
class Origin_diagnostics final : public Diagnostics
{
public:
  explicit Origin_diagnostics (Input const *where) : where_ (where) {}
  Input const *origin () const override { return where_; }

private:
  Input const *where_;
};

// The messages of WHERE; unlocated when it is null.
inline Origin_diagnostics
located_at (Diagnostics const *where)
{
  return Origin_diagnostics (where ? where->origin () : nullptr);
}

// The place of the grob callback, markup or embedded Scheme that runs,
// where the messages that its code gives without a place go; null
// outside them.
extern Diagnostics const *running_callback_place;

// The located path, installed by Input: turns MESSAGE into the located
// message and sets LOCATION to its prefix.
extern void (*diagnostics_locate) (Input const &origin, std::string *message,
                                   std::string *location);

#endif // DIAGNOSTICS_HH
