#ifndef TEXT_INTERFACE_HH
#define TEXT_INTERFACE_HH

#include "vora-guile-macros.hh"

#include <libguile.h>

#include <cstddef>

class Diagnostics;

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

  // Calls interpret_markup with the messages of the text set meanwhile
  // located at WHERE (a grob, the markup's own place).
  static SCM interpret_markup_at (Diagnostics const *where, SCM layout,
                                  SCM props, SCM markup);
  // Where the text being set now comes from, or null.
  static Diagnostics const *text_origin ();
  // Inside a dynwind context: WHERE is the text's place until the context
  // ends, by any exit.
  static void dynwind_text_origin (Diagnostics const *where);

  // The place (an Input) where the markup list MARKUPS of a book stands,
  // or where a markup or text is given to a header field or a context
  // property, kept while the request lasts; #f when not known.
  static void set_markup_origin (SCM markups, SCM origin);
  static SCM markup_origin (SCM markups);
};

// The highest nesting limit: a negative or larger max-markup-depth gives
// this one, which the C stack of the host holds.
constexpr long max_markup_depth_cap = 4096;

#endif // TEXT_INTERFACE_HH
