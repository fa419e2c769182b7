/*
 * Turns Scheme written inside an input text into data and evaluates it, with the interpreter's
 * errors reported at a place in that text. Reading and evaluating each fill a Parse_start, which
 * passes through the catch as an untyped pointer to the body and to handle_error; the end position
 * and the open port travel back in it. Calls of a single procedure do the same with the smaller
 * Call. Safe forms share one module, built on first use and kept until it is reset. A handler does
 * not pass on a request limit itself: it notes the place, and rethrow_request_ended follows once
 * the catch has been left.
 */
#include "parse-scm.hh"
#include "request-limits.hh"

#include "diagnostics.hh"
#include "international.hh"
#include "program-option.hh"
#include "protected-scm.hh"
#include "safe-limits.hh"
#include "source-file.hh"
#include "stack-room.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "vora-lexer.hh"

#include <algorithm>

namespace
{
// Passed through the interpreter's catch.
struct Parse_start
{
  // Undefined while reading; only an evaluation takes its form from here.
  SCM form;
  Input start_location;
  // Output: where the datum ends, set by the reader or, after a failed read, by handle_error.
  Input location;
  bool safe;
  Vora_lexer *lexer;
  // The reader's port while it is open, else #f. handle_error tells a failed read from a failed
  // evaluation by it.
  SCM port;
};

// Definitions made by one safe form stay visible to the next, since both are evaluated in this
// module.
Protected_scm safe_module_;

SCM
safe_module ()
{
  // Unbound before the first use, #f after reset_safe_module: both ask for a new module.
  if (!safe_module_.is_bound () || scm_is_false (safe_module_))
    {
      safe_module_ = Vora::make_safe_vorantel_module ();
      // Done once for each new module, because a second pass would wrap the wrappers.
      add_checked_primitives (safe_module_);
    }
  return safe_module_;
}

// Made into a Scheme procedure by evaluator, whose Scheme code calls it around the evaluation of a
// safe form.
SCM
limited_call (SCM thunk)
{
  return call_with_safe_limits (thunk);
}

// Deep recursion would grow the interpreter's stack until memory runs out;
// untrusted code also runs under time and allocation limits.
SCM
evaluator ()
{
  // The outer lambda runs once, to bind the limiter; the procedure it gives is kept for later
  // forms. A module of #f selects primitive-eval, which uses the current module and no time or
  // heap limits.
  static Protected_scm proc;
  if (!proc.is_bound ())
    proc = scm_call_1 (vo_eval_string (R"((lambda (limited)
 (lambda (form module fluid location)
  (with-fluids ((fluid location))
    ((@ (system vm vm) call-with-stack-overflow-handler)
     (* 8 1024 1024)
     (lambda ()
       (if module
           (limited (lambda () (eval form module)))
           (primitive-eval form)))
     (lambda ()
       (scm-error 'stack-overflow #f "Stack overflow" '() #f)))))))",
                                       scm_the_root_module ()),
                       scm_c_make_gsubr ("limited-call", 1, 0, 0,
                                         reinterpret_cast<scm_t_subr> (limited_call)));
  return proc;
}

bool
is_fatal_key (SCM key)
{
  return scm_is_eq (key, vo_symbol2scm ("vo-fatal"));
}

void
report_scheme_error (Input const &where, SCM key, SCM args)
{
  where.non_fatal_error (
    _ ("GUILE signaled an error for the expression beginning here"));
  SCM const port = scm_current_error_port ();
  // The text may hold a NUL (a symbol read from the input): shown as \0,
  // it does not cut the line short of its end.
  std::string text;
  for (char c : vo_error_message (key, args))
    text += c ? std::string (1, c) : std::string ("\\0");
  text += "\n";
  scm_c_write (port, text.data (), text.size ());
  scm_force_output (port);
}

SCM
handle_error (void *data, SCM key, SCM args)
{
  // The catch takes every key, so a fatal one has to be thrown again here to get past it.
  // scm_throw does not return.
  if (is_fatal_key (key))
    scm_throw (key, args);
  Parse_start *ps = static_cast<Parse_start *> (data);
  // Passed on after the catch.
  if (request_limits_pass (key, args))
    {
      // The callback holds its own copy of the location and so does not depend on the life of PS.
      note_request_place ([where = ps->start_location] (std::string const &m) {
        where.non_fatal_error (m);
      });
      return SCM_UNDEFINED;
    }
  report_scheme_error (ps->start_location, key, args);
  if (scm_is_true (ps->port))
    {
      // Resume behind what the reader took.
      char const *pos = ps->start_location.start ();
      // The port began at POS, so its position is the number of bytes taken: a read that fails
      // after 12 bytes ends at POS + 12.
      ps->location.set (ps->start_location.get_source_file (), pos,
                        pos + scm_to_size_t (scm_ftell (ps->port)));
    }
  return SCM_UNDEFINED;
}

// Looks for a recorded closure first and reads the text only when there is none with a usable end.
// Sets the end position before it gives a form.
SCM
internal_parse_embedded_scheme (void *data)
{
  Parse_start *ps = static_cast<Parse_start *> (data);
  Source_file *const file = ps->start_location.get_source_file ();
  char const *const pos = ps->start_location.start ();
  // Closures are recorded by byte offset in the main input, so the offset means nothing in a
  // nested input; hence the depth tests.
  size_t const offset = pos - file->c_str ();
  size_t const length = file->length () - offset;

  int64_t line, chars, column, bytes;
  ps->start_location.get_counts (&line, &chars, &column, &bytes);

  bool const spread = length && *pos == '@';
  // A form that #{ #} read already, with the end it gave: taken whole,
  // without reading it again (a nest of #{ #} would read the inner text
  // once for every level around it).
  if (ps->lexer->input_depth () <= 1)
    {
      SCM const entry
        = scm_assv_ref (ps->lexer->closures_, scm_from_size_t (offset));
      // The value found is (thunk . end). The end must lie behind the start and within the text:
      // with offset 40 and end 52, the form takes 12 bytes.
      if (scm_is_pair (entry)
          && scm_is_unsigned_integer (scm_cdr (entry), offset + 1,
                                      offset + length))
        {
          size_t const end = scm_to_size_t (scm_cdr (entry));
          ps->location.set (file, pos, pos + (end - offset));
          // A list holding just the thunk is a call of it without arguments.
          SCM form = scm_list_1 (scm_car (entry));
          if (spread)
            form = scm_list_3 (vo_symbol2scm ("apply"),
                               vo_symbol2scm ("values"), form);
          return form;
        }
    }
  // The bytevector shares the memory of the source text instead of copying the rest of the file
  // for each form. Nothing may write through it.
  SCM const text
    = scm_pointer_to_bytevector (scm_from_pointer (const_cast<char *> (pos),
                                                   nullptr),
                                 scm_from_size_t (length), SCM_INUM0,
                                 vo_symbol2scm ("u8"));
  SCM const port = scm_open_bytevector_input_port (text, SCM_UNDEFINED);
  // Stored before anything is read, so that handle_error can ask how far the reader came.
  ps->port = port;
  scm_set_port_encoding_x (port, scm_from_utf8_string ("UTF-8"));
  // Bytes that are not valid UTF-8 are replaced instead of raising a decoding error.
  scm_set_port_conversion_strategy_x (port, vo_symbol2scm ("substitute"));
  scm_set_port_filename_x (port, vo_string2scm (file->name_string ()));
  scm_set_port_line_x (port, scm_from_int64 (std::max<int64_t> (line - 1, 0)));
  scm_set_port_column_x (port, scm_from_int64 (column));

  // Takes the @ itself, which still counts among the consumed bytes.
  if (spread)
    scm_read_char (port);
  SCM form = scm_read (port);
  // The reader counts true columns (a #{ inside needs them); the form
  // itself is placed at its #.
  if (scm_is_pair (form) && column > 0)
    {
      // Rebuilds the property list with another column. For #@(f) with its # at column 4, the
      // start column is 5, the reader puts the list at 6, and 4 is stored.
      SCM const sym = vo_symbol2scm ("column");
      SCM props = SCM_EOL;
      for (SCM p = scm_source_properties (form); scm_is_pair (p);
           p = SCM_CDR (p))
        props = scm_cons (scm_is_pair (SCM_CAR (p))
                              && scm_is_eq (SCM_CAAR (p), sym)
                            ? scm_cons (sym, scm_from_int64 (column - 1))
                            : SCM_CAR (p),
                          props);
      scm_set_source_properties_x (form, scm_reverse_x (props, SCM_EOL));
    }
  size_t const consumed = scm_to_size_t (scm_ftell (port));
  ps->location.set (file, pos, pos + consumed);
  scm_close_port (port);
  ps->port = SCM_BOOL_F;

  // Only blanks or comments were left. The end is already set, behind them.
  if (SCM_EOF_OBJECT_P (form))
    {
      ps->start_location.non_fatal_error (_ ("Scheme expression expected"));
      return SCM_UNDEFINED;
    }
  // Reached with a closure that has no usable end: the datum was read just to find where it stops,
  // and the call of the closure takes its place.
  if (ps->lexer->input_depth () <= 1)
    {
      SCM closure = scm_assv_ref (ps->lexer->closures_,
                                  scm_from_size_t (offset));
      // (offset thunk . end) or (offset . thunk).
      if (scm_is_pair (closure))
        closure = scm_car (closure);
      if (scm_is_true (closure))
        form = scm_list_1 (closure);
    }
  if (spread)
    form = scm_list_3 (vo_symbol2scm ("apply"), vo_symbol2scm ("values"),
                       form);
  return form;
}

SCM
evaluate_scheme_form (void *data)
{
  Parse_start *ps = static_cast<Parse_start *> (data);
  // The interpreter's stack-overflow handler guards its own stack only;
  // a form too long or too deep for the C stack ends here instead.
  switch (vo_check_form (ps->form))
    {
    case Form_check::fits:
      break;
    // scm_error does not return, so no case runs on into the next.
    case Form_check::too_deep_for_stack:
      scm_error (vo_symbol2scm ("stack-overflow"), nullptr, "Stack overflow",
                 SCM_EOL, SCM_BOOL_F);
    case Form_check::operators_too_deep:
      scm_error (vo_symbol2scm ("syntax-error"), nullptr,
                 "Combinations nested too deeply in operator position"
                 " (more than ~A levels)",
                 scm_list_1 (scm_from_size_t (vo_max_operator_nesting)),
                 SCM_BOOL_F);
    }
  SCM const module = ps->safe ? safe_module () : SCM_BOOL_F;
  return scm_call_4 (evaluator (), ps->form, module, Vora::f_location,
                     ps->start_location.smobbed_copy ());
}

struct Call
{
  SCM proc;
  SCM arg;
  Input where;
};

SCM
call_body (void *data)
{
  Call *c = static_cast<Call *> (data);
  return scm_call_1 (c->proc, c->arg);
}

// Works like handle_error, but has no reader to resume and gives #f, which a predicate's caller
// takes as a refusal.
SCM
call_handler (void *data, SCM key, SCM args)
{
  if (is_fatal_key (key))
    scm_throw (key, args);
  Input const &where = static_cast<Call *> (data)->where;
  if (request_limits_pass (key, args))
    {
      note_request_place (
        [where] (std::string const &m) { where.non_fatal_error (m); });
      return SCM_BOOL_F;
    }
  report_scheme_error (where, key, args);
  return SCM_BOOL_F;
}
} // namespace

SCM
parse_embedded_scheme (Input const &start, bool safe, Vora_lexer *lexer,
                       Input *end)
{
  Parse_start ps {SCM_UNDEFINED, start, Input (), safe, lexer, SCM_BOOL_F};
  SCM const form
    = parse_protect_global
        ? scm_c_catch (SCM_BOOL_T, internal_parse_embedded_scheme, &ps,
                       handle_error, &ps, nullptr, nullptr)
        : internal_parse_embedded_scheme (&ps);
  *end = ps.location;
  rethrow_request_ended ();
  return form;
}

SCM
evaluate_embedded_scheme (SCM form, Input const &location, bool safe,
                          Vora_lexer *lexer)
{
  Parse_start ps {form, location, Input (), safe, lexer, SCM_BOOL_F};
  if (!parse_protect_global)
    return evaluate_scheme_form (&ps);
  // The messages that the form's code gives without a place go where the
  // form is written, until it returns or a fatal error passes.
  Origin_diagnostics const place (&location);
  // A fatal key thrown again by handle_error leaves without reaching scm_dynwind_end; the
  // interpreter then unwinds this context itself.
  scm_dynwind_begin (static_cast<scm_t_dynwind_flags> (0));
  dynwind_callback_place (&place);
  SCM const result = scm_c_catch (SCM_BOOL_T, evaluate_scheme_form, &ps,
                                  handle_error, &ps, nullptr, nullptr);
  scm_dynwind_end ();
  rethrow_request_ended ();
  return result;
}

// Catches whatever parse_protect_global says, unlike the two functions above.
SCM
protected_call (Input const &where, SCM proc, SCM arg)
{
  Call c {proc, arg, where};
  SCM const result = scm_c_catch (SCM_BOOL_T, call_body, &c, call_handler, &c,
                                  nullptr, nullptr);
  rethrow_request_ended ();
  return result;
}

void
reset_safe_module ()
{
  // The new module is built only when the next safe form asks for it.
  safe_module_ = SCM_BOOL_F;
}
