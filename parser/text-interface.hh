#ifndef TEXT_INTERFACE_HH
#define TEXT_INTERFACE_HH

#include <libguile.h>

// What the parser and the books need to know of markup values.
namespace Text_interface
{
// A string, or a markup command (not a markup-list one) applied.
bool is_markup (SCM x);
// Whether the data files' markup-list? accepts X.
bool is_markup_list (SCM x);
} // namespace Text_interface

#endif // TEXT_INTERFACE_HH
