/*
 * Defines the Scheme procedures that build grobs by hand and runs tables of Scheme expressions
 * against them. start_heads sets up the fonts, one shared output definition and the procedures;
 * each grob built afterwards is given that output definition and made permanent for Scheme.
 * check_heads calls start_heads itself and then compares the value and the log of each case. A
 * test that evaluates Scheme before check_heads has to call start_heads first, because the
 * procedures are undefined and layout is null until then.
 */
#include "heads-fixture.hh"

#include "dot-column.hh"
#include "font-tests.hh"
#include "guile-init.hh"
#include "item.hh"
#include "output-def.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "vora-guile.hh"

namespace
{
Output_def *layout = nullptr;

SCM
props_of (SCM name, SCM extra)
{
  SCM table = scm_c_eval_string ("all-grob-descriptions");
  SCM def = scm_assq_ref (table, name);
  // The extra properties go in front, so a lookup that takes the first match prefers them to the
  // definition's. A name the table lacks gives #f and leaves the extra ones alone.
  return scm_append (scm_list_2 (extra, scm_is_false (def) ? SCM_EOL : def));
}

template <class T>
SCM
keep (T *g)
{
  g->set_layout (layout);
  SCM s = g->unprotect_self ();
  // Permanent objects are not collected, so the raw Grob pointers that tests hold stay valid after
  // the Scheme value goes out of scope.
  scm_permanent_object (s);
  return s;
}

SCM
make_item (SCM name, SCM extra)
{
  return keep (new Item (props_of (name, extra)));
}

SCM
make_spanner (SCM name, SCM extra)
{
  return keep (new Spanner (props_of (name, extra)));
}

SCM
make_column (SCM rank)
{
  Paper_column *c
    = new Paper_column (props_of (vo_symbol2scm ("PaperColumn"), SCM_EOL));
  c->set_rank (scm_to_int (rank));
  return keep (c);
}
SCM
link_grobs (SCM g, SCM sym, SCM list)
{
  Grob *me = unsmob<Grob> (g);
  // The loop ends at the first non-pair, so an empty list links nothing.
  for (SCM s = list; scm_is_pair (s); s = scm_cdr (s))
    Pointer_group_interface::add_grob (me, sym, unsmob<Grob> (scm_car (s)));
  return SCM_UNSPECIFIED;
}
// What line breaking makes, made by hand.
struct Piece_access : Spanner
{
  using Spanner::break_index_;
  using Spanner::broken_intos_;
};
// The using-declaration makes the inherited member nameable from outside. The member pointer it
// yields still belongs to the base class, so it applies to a plain Item and no object of this type
// is needed.
struct Prebroken_access : Item
{
  using Item::broken_to_drul_;
};

SCM
make_pieces (SCM whole, SCM count)
{
  Spanner *me = dynamic_cast<Spanner *> (unsmob<Grob> (whole));
  SCM pieces = SCM_EOL;
  // With anything but a Spanner, me is null and the result is an empty list.
  for (int i = 0; me && i < scm_to_int (count); i++)
    {
      Spanner *p = static_cast<Spanner *> (me->clone ());
      p->*(&Piece_access::break_index_) = i;
      (me->*(&Piece_access::broken_intos_)).push_back (p);
      pieces = scm_cons (keep (p), pieces);
    }
  // scm_cons builds the list back to front: a count of 3 gives pieces 2, 1, 0, and the reversal
  // restores the order of broken_intos_.
  return scm_reverse (pieces);
}

SCM
make_prebroken (SCM item)
{
  Item *me = dynamic_cast<Item *> (unsmob<Grob> (item));
  if (!me)
    return SCM_BOOL_F;
  Item *end = static_cast<Item *> (me->clone ());
  Item *start = static_cast<Item *> (me->clone ());
  (me->*(&Prebroken_access::broken_to_drul_))[0] = end;
  (me->*(&Prebroken_access::broken_to_drul_))[1] = start;
  return scm_cons (keep (end), keep (start));
}

SCM
dot_column_add_head (SCM dc, SCM head)
{
  Dot_column::add_head (unsmob<Grob> (dc), unsmob<Grob> (head));
  return SCM_UNSPECIFIED;
}
} // namespace

void
start_heads ()
{
  static bool started = false;
  if (started)
    return;
  started = true;
  start_fonts ();
  SCM l = scm_c_eval_string (R"((let ((l (vo:make-output-def)))
    (for-each (lambda (kv) (vo:output-def-set-variable! l (car kv) (cdr kv)))
              `((output-scale . ,(/ 7.029196070291961 4)) (fonts . ,default-font-tree)
                (staff-space . 1) (line-thickness . 0.1)
                (font-defaults . ((font-encoding . zintMusic)))))
    l))");
  // layout is a raw pointer into this object, which must therefore never be collected.
  scm_permanent_object (l);
  layout = unsmob<Output_def> (l);
  // The numbers are the counts of required, optional and rest arguments. They must match the C++
  // function, since the cast hides a mismatch from the compiler.
  scm_c_define_gsubr ("item", 2, 0, 0, reinterpret_cast<scm_t_subr> (make_item));
  scm_c_define_gsubr ("spanner", 2, 0, 0,
                      reinterpret_cast<scm_t_subr> (make_spanner));
  scm_c_define_gsubr ("link", 3, 0, 0,
                      reinterpret_cast<scm_t_subr> (link_grobs));
  scm_c_define_gsubr ("dot-column-add-head!", 2, 0, 0,
                      reinterpret_cast<scm_t_subr> (dot_column_add_head));
  scm_c_define_gsubr ("column", 1, 0, 0,
                      reinterpret_cast<scm_t_subr> (make_column));
  scm_c_define_gsubr ("pieces", 2, 0, 0,
                      reinterpret_cast<scm_t_subr> (make_pieces));
  scm_c_define_gsubr ("prebroken", 1, 0, 0,
                      reinterpret_cast<scm_t_subr> (make_prebroken));
  scm_c_eval_string (R"((begin
    (define (staff props)
      (item 'TestStaff
            (append props
                    '((line-count . 5) (Y-extent . (-2.05 . 2.05))
                      (ledger-line-thickness . (1 . 0.1))
                      (meta . ((interfaces . (grob-interface item-interface
                                              staff-symbol-interface))))))))
    (define (on staff g)
      (vo:grob-set-object! g 'staff-symbol staff)
      (vo:grob-set-parent! g 1 staff)
      g)
    (define (in col g) (vo:grob-set-parent! g 0 col) g)
    (define (prop g sym) (vo:grob-property g sym))
    (define (round3 x)
      (cond ((real? x) (/ (round (* 1000 x)) 1000))
            ((pair? x) (cons (round3 (car x)) (round3 (cdr x))))
            (else x)))))");
}

void
check_heads (std::vector<Heads_case> const &cases)
{
  start_heads ();
  for (Heads_case const &c : cases)
    {
      std::string log;
      EXPECT_EQ (eval_text (c.expr, &log), c.expected) << c.expr;
      // This has to follow the comparison above, whose eval_text call fills the log.
      EXPECT_EQ (log, c.log) << c.expr;
      vo_safe_point ();
    }
}
