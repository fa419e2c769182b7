#ifndef PASSING_THROW_HH
#define PASSING_THROW_HH

#include <libguile.h>

// A throw that must leave the request (vo-fatal, a request limit), carried
// through C++ frames as a C++ exception so that their destructors run.
// The frame next to the interpreter throws it again; it never crosses
// into libguile itself.  The key and arguments stay protected meanwhile.
class Passing_throw
{
public:
  Passing_throw (SCM key, SCM args);
  Passing_throw (Passing_throw const &other);
  Passing_throw &operator= (Passing_throw const &) = delete;
  ~Passing_throw ();

  SCM key () const { return scm_car (cell_); }
  SCM args () const { return scm_cdr (cell_); }

private:
  SCM cell_;
};

// Applies PROC to ARGS under a catch of every key.  False when it threw,
// with the throw's KEY and THROWN arguments; true with its RESULT otherwise.
bool vo_apply_catching (SCM proc, SCM args, SCM *result, SCM *key,
                        SCM *thrown);

// vo_protected_call, but a throw that passes it leaves as a Passing_throw.
SCM vo_protected_call_unwinding (SCM proc, SCM args, char const *location,
                                 SCM fallback);

// Runs F; a Passing_throw out of it is thrown again as the Scheme throw it
// carries once F's frames are gone.
template <class F>
void
with_passing_throws (F f)
{
  SCM key = SCM_BOOL_F;
  SCM args = SCM_EOL;
  try
    {
      f ();
    }
  catch (Passing_throw const &t)
    {
      key = t.key ();
      args = t.args ();
    }
  if (scm_is_true (key))
    scm_throw (key, args);
}

#endif // PASSING_THROW_HH
