// Until the staff symbol's own code lands: the ledger-line thickness from
// the staff's (a . b) pair, a line thickness plus b staff spaces.

#include "grob.hh"
#include "staff-symbol.hh"

double
Staff_symbol::get_ledger_line_thickness (Grob *me)
{
  SCM lt = get_property (me, "ledger-line-thickness");
  double a = 1.0, b = 0.1;
  if (scm_is_pair (lt) && scm_is_real (scm_car (lt)) && scm_is_real (scm_cdr (lt)))
    {
      a = scm_to_double (scm_car (lt));
      b = scm_to_double (scm_cdr (lt));
    }
  return a * get_line_thickness (me) + b * staff_space (me);
}
