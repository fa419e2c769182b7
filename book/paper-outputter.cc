#include "paper-outputter.hh"
#include "request-limits.hh"

#include "international.hh"
#include "stencil.hh"
#include "warn.hh"

namespace
{
// A page of SVG (a quarter of a megabyte) written to a string port goes
// into a bytevector that doubles as it grows, and is copied once more
// into a string: about 0.8 MB of collector heap a page, all garbage, on
// top of the heap at its peak (no collection comes during output).  Here
// the bytes go to a native vector, freed when the port is closed or
// collected.
using Bytes = std::vector<unsigned char>;

size_t
output_buffer_write (SCM port, SCM src, size_t start, size_t count)
{
  Bytes *bytes = reinterpret_cast<Bytes *> (SCM_STREAM (port));
  auto const *from = reinterpret_cast<unsigned char const *> (
                       SCM_BYTEVECTOR_CONTENTS (src))
                     + start;
  bytes->insert (bytes->end (), from, from + count);
  return count;
}

void
output_buffer_close (SCM port)
{
  delete reinterpret_cast<Bytes *> (SCM_STREAM (port));
}

scm_t_port_type *
output_buffer_type ()
{
  static scm_t_port_type *const type = [] {
    scm_t_port_type *t = scm_make_port_type (
      const_cast<char *> ("vorantel-output-buffer"), nullptr,
      output_buffer_write);
    scm_set_port_close (t, output_buffer_close);
    scm_set_port_needs_close_on_gc (t, 1);
    return t;
  }();
  return type;
}
} // namespace

SCM
make_output_buffer ()
{
  Bytes *bytes = new Bytes;
  SCM port = scm_c_make_port (output_buffer_type (), SCM_WRTNG,
                              reinterpret_cast<scm_t_bits> (bytes));
  scm_set_port_encoding_x (port, scm_from_utf8_string ("UTF-8"));
  return port;
}

namespace
{
bool
is_output_buffer (SCM port)
{
  return SCM_PORTP (port) && SCM_PORT_TYPE (port) == output_buffer_type ()
         && SCM_OPOUTPORTP (port);
}
} // namespace

std::vector<unsigned char> *
output_buffer_bytes (SCM port)
{
  if (!is_output_buffer (port))
    return nullptr;
  scm_force_output (port);
  return reinterpret_cast<Bytes *> (SCM_STREAM (port));
}

Paper_outputter::Paper_outputter (SCM port, SCM alist, SCM default_callback)
  : port_ (SCM_EOL), procedure_table_ (SCM_EOL), default_callback_ (SCM_BOOL_F)
{
  smobify_self ();
  port_ = port;
  procedure_table_ = alist_to_hashq (alist);
  if (vo_is_procedure (default_callback))
    default_callback_ = default_callback;
}

SCM
Paper_outputter::mark_smob () const
{
  scm_gc_mark (procedure_table_);
  scm_gc_mark (default_callback_);
  return port_;
}

void
Paper_outputter::dump_string (SCM string)
{
  // A string port and an output buffer hold UTF-8: ASCII text goes in as
  // its bytes, in one copy, where writing characters encodes and counts
  // columns one by one.  Else as display writes a string, without the
  // printer's set-up per call; display reports a port that cannot take
  // it.
  size_t length = 0;
  char const *ascii = nullptr;
  if ((SCM_OPOUTSTRPORTP (port_) || is_output_buffer (port_))
      && (ascii = vo_ascii_chars (string, &length)))
    scm_c_write (port_, ascii, length);
  else if (SCM_OPOUTPORTP (port_) && scm_is_string (string))
    scm_c_put_string (port_, string, 0, scm_c_string_length (string));
  else
    scm_display (string, port_);
}

SCM
Paper_outputter::output_scheme (SCM expr)
{
  check_request_limits ();
  SCM result = SCM_BOOL_F;
  SCM proc = scm_is_pair (expr)
               ? scm_hashq_ref (procedure_table_, scm_car (expr), SCM_BOOL_F)
               : SCM_BOOL_F;
  if (scm_is_true (proc))
    result = scm_apply_0 (proc, scm_cdr (expr));
  else if (scm_is_true (default_callback_))
    result = scm_call_1 (default_callback_, expr);
  else
    return SCM_BOOL_F;
  if (scm_is_string (result))
    dump_string (result);
  return result;
}

namespace
{
class Scm_to_file : public Stencil_sink
{
public:
  explicit Scm_to_file (Paper_outputter *outputter) : outputter_ (outputter) {}
  void output (SCM expr) override { outputter_->output_scheme (expr); }

private:
  Paper_outputter *outputter_;
};
} // namespace

void
Paper_outputter::output_stencil (Stencil const &stencil)
{
  Scm_to_file sink (this);
  interpret_stencil_expression (stencil.expr (), &sink, Offset (0, 0));
}

void
Paper_outputter::close ()
{
  if (vo_is_port (port_))
    scm_close_port (port_);
  debug_output (_f ("Paper_outputter elapsed time: %.2f seconds",
                    timer_.read ()));
}
