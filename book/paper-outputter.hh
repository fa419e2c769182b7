#ifndef PAPER_OUTPUTTER_HH
#define PAPER_OUTPUTTER_HH

#include "cpu-timer.hh"
#include "smobs.hh"

#include <vector>

class Stencil;

// An output port whose bytes (UTF-8) collect in native memory, for a
// file handed to the host whole.
SCM make_output_buffer ();
// PORT's bytes so far, null for any other port.
std::vector<unsigned char> *output_buffer_bytes (SCM port);

// Writes what a back end's procedures make of drawing expressions to a
// port.  The table maps expression heads to the procedures.
class Paper_outputter : public Smob<Paper_outputter>
{
public:
  SCM mark_smob () const;

  Paper_outputter (SCM port, SCM alist, SCM default_callback);
  Paper_outputter (Paper_outputter const &) = delete;
  Paper_outputter &operator= (Paper_outputter const &) = delete;
  virtual ~Paper_outputter () = default;

  SCM file () const { return port_; }
  void dump_string (SCM string);
  // The procedure's result for EXPR, written when a string; #f when
  // nothing handles EXPR.
  SCM output_scheme (SCM expr);
  void output_stencil (Stencil const &stencil);
  void close ();

private:
  Cpu_timer timer_;
  SCM port_;
  SCM procedure_table_;
  SCM default_callback_;
};

#endif // PAPER_OUTPUTTER_HH
