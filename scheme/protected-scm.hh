#ifndef PROTECTED_SCM_HH
#define PROTECTED_SCM_HH

#include <libguile.h>

// Keeps a Scheme value safe from the collector for the whole run.  An
// immediate is held in place; the first heap value (or a writable
// reference) gives the holder a permanent protection cell, whose car later
// assignments overwrite.  Holders never share a cell and are never freed.
class Protected_scm
{
public:
  // Both usable from static initialisers, before the interpreter runs.
  Protected_scm () : object_ (SCM_UNDEFINED) {}
  // X must be an immediate.
  explicit Protected_scm (SCM x) : object_ (x) {}
  Protected_scm (Protected_scm const &other);

  Protected_scm &operator= (SCM x);
  Protected_scm &operator= (Protected_scm const &other);

  operator SCM const & () const
  {
    return scm_is_pair (object_) ? *SCM_CARLOC (object_) : object_;
  }
  // Any value may be stored through it, so the holder gets a cell first.
  operator SCM & ();

  bool is_bound () const
  {
    return !SCM_UNBNDP (static_cast<SCM const &> (*this));
  }
  // Whether the holder has its protection cell.
  bool has_cell () const { return scm_is_pair (object_); }

private:
  void protectify (SCM x);

  // The value itself, or its protection cell (never a pair otherwise).
  SCM object_;

  static SCM list_;
  static SCM last_;
};

#endif // PROTECTED_SCM_HH
