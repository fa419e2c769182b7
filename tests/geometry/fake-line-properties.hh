#ifndef FAKE_LINE_PROPERTIES_HH
#define FAKE_LINE_PROPERTIES_HH

#include <map>
#include <string>

#include "line-interface.hh"

// The properties of a graphical object, as an alist of its own.
class Fake_line_properties : public Line_properties
{
public:
  double space = 1;
  double line = 0.1;
  Stencil element;
  // Property name to its value, written as Scheme data.
  std::map<std::string, std::string> props;
  mutable int reads = 0;

  SCM get (SCM sym) const override
  {
    reads++;
    char *name = scm_to_utf8_string (scm_symbol_to_string (sym));
    auto const i = props.find (name);
    free (name);
    if (i == props.end ())
      return SCM_EOL;
    return scm_c_eval_string (("(quote " + i->second + ")").c_str ());
  }
  double staff_space () const override { return space; }
  double line_thickness () const override { return line; }
  Stencil trill_element () const override { return element; }
};

#endif // FAKE_LINE_PROPERTIES_HH
