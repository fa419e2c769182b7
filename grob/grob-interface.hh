#ifndef GROB_INTERFACE_HH
#define GROB_INTERFACE_HH

#include "protected-scm.hh"
#include "scm-init.hh"

#include <libguile.h>

class Grob;

// Registers the interface of the class named CXX_NAME with the blank
// separated property names VARIABLES; returns its symbol.
SCM add_interface (char const *cxx_name, char const *description,
                   char const *variables);

// The interface of class T: its registered texts and, from start-up on,
// its symbol.  ADD_INTERFACE fills the texts in the class's own file.

template <class T>
class Grob_interface
{
public:
  static char const *cxx_name_;
  static char const *description_;
  static char const *variables_;
  static Protected_scm interface_symbol_;

  static void init ()
  {
    interface_symbol_ = add_interface (cxx_name_, description_, variables_);
  }
};

void internal_add_interface (SCM symbol, SCM description, SCM properties);
// The table of every interface, symbol to (symbol description props).
SCM vo_all_grob_interfaces ();
// Under check-internal-types: reports PROPERTY when none of G's
// interfaces declares it.
void check_interfaces_for_property (Grob const *g, SCM property);

template <class T>
bool
has_interface (Grob const *g);

#define ADD_INTERFACE(cl, desc, vars)                                          \
  template <>                                                                  \
  char const *Grob_interface<cl>::cxx_name_ = #cl;                             \
  template <>                                                                  \
  char const *Grob_interface<cl>::description_ = desc;                        \
  template <>                                                                  \
  char const *Grob_interface<cl>::variables_ = vars;                          \
  template <>                                                                  \
  Protected_scm Grob_interface<cl>::interface_symbol_ {};                      \
  static Scm_init_func_adder const cl##_interface_adder (                     \
    Grob_interface<cl>::init)

#include "grob.hh"

template <class T>
bool
has_interface (Grob const *g)
{
  return g && g->internal_has_interface (Grob_interface<T>::interface_symbol_);
}

#endif // GROB_INTERFACE_HH
