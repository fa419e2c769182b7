#include "heads-fixture.hh"

#include "vora-guile.hh"

namespace
{
// (stack ENTRIES) orders scripts made from ENTRIES, each (NAME DIRECTION
// PRIORITY [OUTSIDE-STAFF-PRIORITY]), through a script column, and gives
// for each in order its name, its supports' names and its outside-staff
// priority.
void
define_column_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    (define (named-script entry)
      (let ((s (item 'Script
                     `((name . ,(car entry)) (direction . ,(cadr entry))
                       (script-priority . ,(caddr entry))
                       ,@(if (pair? (cdddr entry))
                             `((outside-staff-priority . ,(cadddr entry)))
                             '())))))
        s))
    (define (name-of g) (vo:grob-property g 'name))
    (define (supports g)
      (let ((a (vo:grob-object g 'side-support-elements)))
        (if (vo:grob-array? a)
            (sort (map name-of (vo:grob-array->list a))
                  (lambda (x y) (string<? (symbol->string x) (symbol->string y))))
            '())))
    (define (report scripts)
      (map (lambda (s)
             (list (name-of s) (supports s)
                   (let ((o (vo:grob-property s 'outside-staff-priority)))
                     (if (real? o) (/ (round (* 1000 o)) 1000.0) '-))))
           scripts))
    (define (stack . entries)
      (let ((col (item 'ScriptColumn '()))
            (scripts (map named-script entries)))
        (link col 'scripts scripts)
        (vo:script-column::before-line-breaking col)
        (report scripts)))))");
  eval_text ("(declare-property-types! 'backend-type? `((name . ,symbol?)))");
}
} // namespace

TEST (Script_column, order_in_and_outside_the_staff)
{
  define_column_helpers ();
  check_heads ({
    // In the staff, each outside all of lower priority on its side.
    {"(stack '(b 1 20) '(a 1 10))", "((b (a) -) (a () -))"},
    {"(stack '(c 1 20) '(a 1 0) '(b 1 10))",
     "((c (a b) -) (a () -) (b (a) -))"},
    // A fractional priority by its value.
    {"(stack '(a 1 0.5) '(b 1 0.25))", "((a (b) -) (b () -))"},
    // Equal priorities keep their order.
    {"(stack '(a -1 5) '(b -1 5) '(c -1 5))",
     "((a () -) (b (a) -) (c (a b) -))"},
    // Direction 0 goes with those below; the sides do not meet.
    {"(stack '(a 0 10) '(b -1 20) '(c 1 5))", "((a () -) (b (a) -) (c () -))"},
    // Outside the staff: distinct priorities stay, equal or missing ones
    // are raised above their predecessor's.
    {"(stack '(a 1 0 500) '(b 1 1 500.1) '(c 1 2 500.2))",
     "((a () 500.0) (b () 500.1) (c () 500.2))"},
    {"(stack '(a 1 0 500) '(b 1 1 600))", "((a () 500.0) (b () 600.0))"},
    {"(stack '(a 1 0 500) '(b 1 1 500) '(c 1 2 500))",
     "((a () 500.0) (b () 500.1) (c () 500.2))"},
    {"(stack '(a 1 0 500) '(b 1 1))", "((a () 500.0) (b () 500.1))"},
    // A script in the staff under one outside it.
    {"(stack '(a 1 0) '(b 1 400 500))", "((a () -) (b (a) 500.0))"},
  });
}

TEST (Script_column, members_and_rows)
{
  define_column_helpers ();
  check_heads ({
    // Beside the note horizontally: left out of a column.
    {"(let ((col (item 'ScriptColumn '()))"
     "      (a (named-script '(a 1 0)))"
     "      (b (item 'Script `((name . b) (direction . 1) (script-priority . 5)"
     "                         (X-offset . ,vo:side-position-interface::x-aligned-side)))))"
     "  (link col 'scripts (list a b))"
     "  (vo:script-column::before-line-breaking col)"
     "  (report (list a b)))",
     "((a () -) (b () -))"},
    // A row orders the scripts of each note with the shared accidental
    // placement, in the order of the notes.
    {"(let* ((row (item 'ScriptRow '()))"
     "        (h1 (item 'NoteHead '())) (h2 (item 'NoteHead '()))"
     "        (acc (item 'AccidentalPlacement '((name . acc) (direction . -1))))"
     "        (f1 (named-script '(f1 -1 10))) (f2 (named-script '(f2 -1 5)))"
     "        (g1 (named-script '(g1 -1 1))))"
     "  (for-each (lambda (s) (vo:grob-set-parent! s 1 h1)) (list f1 f2))"
     "  (vo:grob-set-parent! g1 1 h2)"
     "  (link row 'scripts (list f1 acc g1 f2))"
     "  (vo:script-column::row-before-line-breaking row)"
     "  (report (list acc f1 f2 g1)))",
     "((acc () -) (f1 (acc f2) -) (f2 (acc) -) (g1 (acc) -))"},
  });
}

TEST (Script_column, priority_less)
{
  define_column_helpers ();
  check_heads ({
    {"(list (vo:grob-script-priority-less (named-script '(a 1 1)) (named-script '(b 1 2)))"
     "      (vo:grob-script-priority-less (named-script '(a 1 2)) (named-script '(b 1 2))))",
     "(#t #f)"},
    {"(vo:grob-script-priority-less (named-script '(a 1 1.5)) (named-script '(b 1 2)))",
     "error wrong-type-arg vo:grob-script-priority-less: Wrong type argument in"
     " position 1 (expecting integer): 1.5"},
    {"(procedure-documentation vo:grob-script-priority-less)",
     "\" - Vorantel procedure: vo:grob-script-priority-less (SCM a, SCM b)\\n"
     "Compare two grobs by script priority.  For internal use.\""},
  });
}
