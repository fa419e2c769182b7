#ifndef TEXT_INTERFACE_HH
#define TEXT_INTERFACE_HH

#include "vora-guile-macros.hh"

#include <libguile.h>

#include <cstddef>

// Markup: strings set in text fonts, commands applied under a nesting
// limit, and the markup predicates.
class Text_interface
{
public:
  // A string, or a markup command (not a markup-list one) applied.
  static bool is_markup (SCM x);
  // Whether the data files' markup-list? accepts X.
  static bool is_markup_list (SCM x);

  static SCM interpret_markup (SCM layout, SCM props, SCM markup);
  static SCM interpret_markup_proc;
  VO_DECLARE_SCHEME_CALLBACK (interpret_string, (SCM layout, SCM props,
                                                 SCM markup));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM grob));

  // The depth of the command applications running now.
  static size_t markup_depth ();
};

// The highest nesting limit: a negative or larger max-markup-depth gives
// this one, which the C stack of the host holds.
constexpr long max_markup_depth_cap = 4096;

#endif // TEXT_INTERFACE_HH
