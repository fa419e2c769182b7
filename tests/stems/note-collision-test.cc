// Note and rest collisions over literal grobs on the stems fixture's
// staff: columns of heads with their stems, put into a collision.
#include "stems-fixture.hh"

#include "grob.hh"
#include "item.hh"
#include "note-collision.hh"
#include "note-column.hh"
#include "rest-collision.hh"
#include "rhythmic-head.hh"
#include "vora-guile.hh"

namespace
{
Grob *
g (SCM s)
{
  return unsmob<Grob> (s);
}

SCM
column_add_head (SCM col, SCM head)
{
  Note_column::add_head (g (col), g (head));
  return SCM_UNSPECIFIED;
}
SCM
column_set_stem (SCM col, SCM stem)
{
  Note_column::set_stem (g (col), g (stem));
  return SCM_UNSPECIFIED;
}
SCM
collision_add (SCM coll, SCM col)
{
  Note_collision_interface::add_column (g (coll), g (col));
  return SCM_UNSPECIFIED;
}
SCM
rest_collision_add (SCM coll, SCM col)
{
  Rest_collision::add_column (g (coll), g (col));
  return SCM_UNSPECIFIED;
}
SCM
meshing (SCM coll, SCM up, SCM down)
{
  return scm_from_double (check_meshing_chords (g (coll), g (up), g (down)));
}
SCM
head_positions (SCM coll)
{
  SCM out = SCM_EOL;
  for (int p : Note_collision_interface::note_head_positions (g (coll)))
    out = scm_cons (scm_from_int (p), out);
  return scm_reverse (out);
}
SCM
set_dots (SCM head, SCM dots)
{
  Rhythmic_head::set_dots (g (head), to_item (g (dots)));
  return SCM_UNSPECIFIED;
}

template <class F>
void
def (char const *name, int req, F f)
{
  scm_c_define_gsubr (name, req, 0, 0, reinterpret_cast<scm_t_subr> (f));
}

void
start_collisions ()
{
  static bool started = false;
  start_stems ();
  if (started)
    return;
  started = true;
  def ("column-add-head!", 2, column_add_head);
  def ("column-set-stem!", 2, column_set_stem);
  def ("collision-add!", 2, collision_add);
  def ("rest-collision-add!", 2, rest_collision_add);
  def ("meshing", 3, meshing);
  def ("collision-head-positions", 1, head_positions);
  def ("set-dots!", 2, set_dots);
  // (chord DIR LOG POSITIONS . COLUMN-PROPS): a column of heads of
  // duration log LOG at POSITIONS on a stem of direction DIR (0: none
  // set).  (dotted! COLUMN N [DOT-COLUMN]) gives each head N dots.
  // (shifts COLL COLUMN...) places the collision and gives each column's
  // offset from it in quarter-head widths.
  eval_text (R"((begin
    (define (chord dir log positions . props)
      (let* ((heads (map (lambda (p) (note p (cons 'duration-log log)))
                         positions))
             (s (apply stem heads
                       (append (if (zero? dir) '() (list (cons 'direction dir)))
                               (list (cons 'duration-log log)))))
             (c (on five (item 'NoteColumn props))))
        (for-each (lambda (h) (column-add-head! c h)) heads)
        (column-set-stem! c s)
        c))
    (define (heads-of c) (vo:grob-array->list (vo:grob-object c 'note-heads)))
    (define (first-head c) (car (heads-of c)))
    (define (dotted! c n . dot-column)
      (for-each (lambda (h)
                  (let ((d (on five (item 'Dots (list (cons 'dot-count n))))))
                    (set-dots! h d)
                    (if (pair? dot-column) (dot-column-add-head! (car dot-column) h))))
                (heads-of c))
      c)
    ;; Heads of a style without glyphs, a quarter head wide.
    (define (styled! c style)
      (let ((up (eqv? 1 (vo:grob-property (vo:grob-object c 'stem) 'direction))))
        (for-each (lambda (h)
                    (vo:grob-set-property! h 'style style)
                    (vo:grob-set-property! h 'X-extent (cons 0 quarter-width))
                    (vo:grob-set-property! h 'stem-attachment
                                           (if up '(1 . 0.3) '(-1 . -0.3))))
                  (heads-of c))))
    (define (collision cols . props)
      (let ((coll (on five (item 'NoteCollision props))))
        (for-each (lambda (c) (collision-add! coll c)) cols)
        coll))
    (define quarter-width
      (let ((h (note 0 '(duration-log . 2))))
        (let ((e (vo:grob-extent h h 0))) (- (cdr e) (car e)))))
    (define (exact-if-whole x) (if (integer? x) (inexact->exact x) x))
    (define (shifts coll . cols)
      (vo:grob-property coll 'positioning-done)
      (map (lambda (c)
             (exact-if-whole
              (round3 (/ (vo:grob-relative-coordinate c coll 0) quarter-width))))
           cols))
    (define (place cols . props)
      (apply shifts (apply collision cols props) cols))))");
}

void
check_collisions (std::vector<Heads_case> const &cases)
{
  start_collisions ();
  check_heads (cases);
}

} // namespace

// Offsets of the columns in quarter-head widths, up-stem column first.
TEST (Note_collision, shifts)
{
  check_collisions ({
    // More than the threshold apart: untouched; a wider threshold makes
    // them touch.
    {"(place (list (chord 1 2 '(2)) (chord -1 2 '(-1))))", "(0 0)"},
    {"(place (list (chord 1 2 '(2)) (chord -1 2 '(-1)))"
     " '(note-collision-threshold . 3))",
     "(0 1)"},
    // Touching second, the up-stem note higher: the lower one a head
    // width right.  The up-stem note lower: a distant half collision.
    {"(place (list (chord 1 2 '(2)) (chord -1 2 '(1))))", "(0 1)"},
    {"(place (list (chord 1 2 '(0)) (chord -1 2 '(1))))", "(0.8 0)"},
    // A dotted down-stem voice in a half collision goes right, stem by
    // stem (0.65).
    {"(let ((d (chord -1 2 '(1)))) (dotted! d 1)"
     " (place (list (chord 1 2 '(0)) d)))",
     "(0 1.3)"},
    // Interleaved with heads a threshold of 2 apart: close (0.52), not
    // full.
    {"(place (list (chord 1 2 '(2 4)) (chord -1 2 '(1 3)))"
     " '(note-collision-threshold . 2))",
     "(1.04 0)"},
    // A distant half collision of whole notes is a full one (0.5).
    {"(let* ((u (chord 1 0 '(0))) (d (chord -1 0 '(1)))"
     "        (w (let ((h (first-head u))) (vo:grob-extent h h 0))))"
     " (map (lambda (x) (exact-if-whole (round3 (/ (* x quarter-width) (- (cdr w) (car w))))))"
     "      (place (list u d))))",
     "(1 0)"},
    // Meshing chords: 0.17, or 0.1 with dots.
    {"(place (list (chord 1 2 '(-2 2)) (chord -1 2 '(0 4))))", "(0.34 0)"},
    {"(let ((u (chord 1 2 '(-2 2)))) (dotted! u 1)"
     " (place (list u (chord -1 2 '(0 4)))))",
     "(0.2 0)"},
  });
}

TEST (Note_collision, merges)
{
  check_collisions ({
    // A unison of equal quarters shares the place; the down head keeps
    // its ball, its dots go.
    {"(let* ((u (chord 1 2 '(1))) (d (chord -1 2 '(1))))"
     " (dotted! u 1) (dotted! d 1)"
     " (list (place (list u d))"
     "       (vo:grob-property (first-head d) 'transparent)"
     "       (vo:item? (vo:grob-object (first-head d) 'dot))"
     "       (pair? (vo:grob-property (vo:grob-object (first-head d) 'dot) 'meta))"
     "       (pair? (vo:grob-property (vo:grob-object (first-head u) 'dot) 'meta))))",
     "((0 0) () #t #f #t)"},
    // Half against eighth: merged when differently headed notes may be,
    // the eighth's head hidden; else the eighth a head width right.
    {"(let* ((u (chord 1 1 '(1))) (d (chord -1 3 '(1))))"
     " (list (place (list u d) '(merge-differently-headed . #t))"
     "       (vo:grob-property (first-head u) 'transparent)"
     "       (vo:grob-property (first-head d) 'transparent)))",
     "((0 0) () #t)"},
    {"(place (list (chord 1 1 '(1)) (chord -1 3 '(1))))", "(0 1)"},
    // An eighth up against a half down: the up head hidden, the chords
    // moved by half what the half's head is wider.
    {"(let* ((u (chord 1 3 '(1))) (d (chord -1 1 '(1))))"
     " (vo:grob-set-property! (first-head d) 'X-extent '(0 . 1.4))"
     " (list (place (list u d) '(merge-differently-headed . #t))"
     "       (vo:grob-property (first-head u) 'transparent)))",
     "((0.186 0) #t)"},
    // A half and a quarter never merge.
    {"(place (list (chord 1 1 '(1)) (chord -1 2 '(1)))"
     " '(merge-differently-headed . #t))",
     "(0 1)"},
    // Dotted against undotted: merged only when allowed, the undotted
    // head hidden; else the dotted voice right.
    {"(let* ((u (chord 1 2 '(1))) (d (chord -1 2 '(1)))) (dotted! u 1)"
     " (list (place (list u d) '(merge-differently-dotted . #t))"
     "       (vo:grob-property (first-head d) 'transparent)))",
     "((0 0) #t)"},
    {"(let ((u (chord 1 2 '(1)))) (dotted! u 1)"
     " (place (list u (chord -1 2 '(1)))))",
     "(1 0)"},
    // Merged fa heads: the up one hidden, its stem at its bottom.
    {"(let* ((u (chord 1 2 '(1))) (d (chord -1 2 '(1))))"
     " (for-each (lambda (c) (styled! c 'fa)) (list u d))"
     " (place (list u d))"
     " (list (vo:grob-property (first-head u) 'stem-attachment)"
     "       (vo:grob-property (first-head u) 'transparent)))",
     "((0 . -1) #t)"},
    // Heads of other styles never merge.
    {"(let* ((u (chord 1 2 '(1))) (d (chord -1 2 '(1))))"
     " (styled! u 'cross)"
     " (place (list u d)))",
     "(0 1)"},
  });
}

TEST (Note_collision, forced_and_same_direction)
{
  check_collisions ({
    // A forced shift replaces the automatic one; a negative one pushes
    // nothing right.
    {"(place (list (chord 1 2 '(0)) (chord -1 2 '(1) '(force-hshift . 1))))",
     "(0.4 1)"},
    {"(place (list (chord 1 2 '(0)) (chord -1 2 '(1) '(force-hshift . -1))))",
     "(0.4 -1)"},
    // Three up voices at shift levels 0, 1, 2.
    {"(place (list (chord 1 2 '(0) '(horizontal-shift . 0))"
     "             (chord 1 2 '(1) '(horizontal-shift . 1))"
     "             (chord 1 2 '(0) '(horizontal-shift . 2))))",
     "(0 1 2)"},
    // Equal levels share the place.
    {"(place (list (chord 1 2 '(0) '(horizontal-shift . 1))"
     "             (chord 1 2 '(4) '(horizontal-shift . 1))))",
     "(0 0)"},
    // Down voices go left.
    {"(place (list (chord -1 2 '(0) '(horizontal-shift . 0))"
     "             (chord -1 2 '(1) '(horizontal-shift . 1))))",
     "(1 0)"},
  });
}

TEST (Note_collision, warnings)
{
  // Once per column that lacks a shift level, however often asked.
  check_collisions ({
    {"(let* ((cs (list (chord 1 2 '(0)) (chord 1 2 '(1)) (chord 1 2 '(2))))"
     "       (coll (collision cs)))"
     " (shifts coll (car cs)) (apply shifts coll cs))",
     "(0 1 2)",
     "warning: this Voice needs a \\voiceXx or \\shiftXx setting\n"
     "warning: this Voice needs a \\voiceXx or \\shiftXx setting\n"},
    // Centred heads without a stem go with the down voices, still
    // forced.
    {"(let* ((c (item 'NoteColumn '((force-hshift . 2)))))"
     " (column-add-head! c (note 0))"
     " (place (list (chord 1 2 '(0)) c)))",
     "(0 2)"},
    // A stem whose direction callback fails takes its default one (up,
    // at a head below the middle line) for the collision too.
    {"(let* ((u (chord 0 2 '(-2))) (d (chord -1 2 '(-1))))"
     " (vo:grob-set-property! (vo:grob-object u 'stem) 'direction car)"
     " (list (place (list u d))"
     "       (vo:grob-property (vo:grob-object u 'stem) 'direction)))",
     "((0.8 0) 1)",
     "error: Wrong type (expecting pair): #<Grob Stem >\n"},
  });
}

TEST (Note_collision, dots)
{
  check_collisions ({
    // A dotted up voice left of the other (a second on a line): its dot
    // column keeps clear of the down head.
    {"(let* ((dc (on five (item 'DotColumn '())))"
     "       (u (dotted! (chord 1 2 '(2)) 1 dc)) (d (chord -1 2 '(1))))"
     " (list (place (list u d))"
     "       (pair? (memq (first-head d)"
     "                    (vo:grob-array->list"
     "                     (vo:grob-object dc 'side-support-elements))))))",
     "((0 1) #t)"},
    // A dotted down voice beside: its dot column avoids the up heads,
    // and its dots go up.
    {"(let* ((dc (on five (item 'DotColumn '())))"
     "       (u (chord 1 2 '(0 4))) (d (dotted! (chord -1 2 '(1)) 1 dc)))"
     " (list (place (list u d) '(prefer-dotted-right . #f))"
     "       (length (vo:grob-array->list (vo:grob-object dc 'side-support-elements)))"
     "       (vo:grob-property (vo:grob-object (first-head d) 'dot) 'direction)))",
     "((0.8 0) 3 1)"},
    // Up voices after the first: their stems support its dots.
    {"(let* ((dc (on five (item 'DotColumn '())))"
     "       (a (dotted! (chord 1 2 '(0) '(horizontal-shift . 0)) 1 dc))"
     "       (b (chord 1 2 '(1) '(horizontal-shift . 1))))"
     " (place (list a b))"
     " (pair? (memq (vo:grob-object b 'stem)"
     "              (vo:grob-array->list"
     "               (vo:grob-object dc 'side-support-elements)))))",
     "#t"},
  });
}

TEST (Note_collision, edges)
{
  check_collisions ({
    // Sorted positions of every stem's heads.
    {"(collision-head-positions"
     " (collision (list (chord 1 2 '(4 0 2)) (chord -1 2 '(2)))))",
     "(0 2 2 4)"},
    {"(collision-head-positions (collision (list (chord 1 2 '(3)))))", "(3)"},
    // A head moved off its stem by hand leaves no positions to compare.
    {"(let ((u (chord 1 2 '(1))))"
     " (vo:grob-set-property! (first-head u) 'X-offset 0.5)"
     " (let ((d (chord -1 2 '(2))))"
     "   (meshing (collision '()) u d)))",
     "0.0"},
    // A head without width leaves the shift unscaled.
    {"(let ((u (chord 1 2 '(0))) (d (chord -1 2 '(1))))"
     " (vo:grob-set-property! (first-head d) 'X-extent '(0 . 0))"
     " (meshing (collision '()) u d))",
     "0.4"},
    // Without stems nothing meshes.
    {"(let ((c (item 'NoteColumn '()))) (column-add-head! c (note 1))"
     " (meshing (collision '()) (chord 1 2 '(1)) c))",
     "0.0"},
  });
}

namespace
{
void
check_rests (std::vector<Heads_case> const &cases)
{
  start_collisions ();
  // (rest-col DIR VOICED . PROPS): a column of a quarter rest, direction
  // DIR (0: none), at VOICED half spaces from the middle in its
  // direction, two staff spaces high from its reference point down one.
  // (rests COLUMNS . PROPS): the rests' staff positions after the
  // collision placed them.
  eval_text (R"((begin
    (define (rest-col dir voiced . props)
      (let ((r (on five (item 'Rest
                              (append props
                                      (if (zero? dir) '() (list (cons 'direction dir)))
                                      (list (cons 'voiced-position voiced)
                                            '(duration-log . 2)
                                            '(Y-extent . (-1 . 1)))))))
            (c (on five (item 'NoteColumn '()))))
        (column-add-head! c r)
        c))
    (define (shifted c level) (vo:grob-set-property! c 'horizontal-shift level) c)
    (define (rest-of c) (vo:grob-object c 'rest))
    (define (rests cols . props)
      (let ((coll (on five (item 'RestCollision props))))
        (for-each (lambda (c) (rest-collision-add! coll c)) cols)
        (map (lambda (c)
               (if (vo:grob? (rest-of c))
                   (inexact->exact
                    (round (* 2 (vo:grob-relative-coordinate (rest-of c) five 1))))
                   '-))
             cols)))))");
  check_heads (cases);
}
} // namespace

TEST (Rest_collision, rests_against_rests)
{
  check_rests ({
    // Overlapping by 3 staff spaces: the down rest 2 down, the up one 1
    // up; by 1: the down rest alone, by 1.
    {"(rests (list (rest-col 1 0) (rest-col -1 -2)))", "(2 -2)"},
    {"(rests (list (rest-col 1 2) (rest-col -1 0)))", "(2 -2)"},
    // Clear of each other: unmoved.
    {"(rests (list (rest-col 1 4) (rest-col -1 4)))", "(4 -4)"},
    // One direction only: a warning, nothing moved.
    {"(rests (list (rest-col 1 0) (rest-col 1 0) (rest-col 1 0)))", "(0 0 0)",
     "warning: too many colliding rests\n"},
    // A rest without direction is left out, at itself.
    {"(rests (list (rest-col 1 0) (rest-col 0 0) (rest-col -1 -2)))",
     "(2 0 -2)",
     "warning: cannot resolve rest collision: rest direction not set\n"},
    // Two down voices: the higher shift level is the inner one, the other
    // goes below it.
    {"(rests (list (rest-col 1 0) (shifted (rest-col -1 -2) 0)"
     "             (shifted (rest-col -1 -2) 1)))",
     "(2 -6 -2)"},
    // Fewer than two columns: nothing.
    {"(rests (list (rest-col 1 0)))", "(0)"},
  });
}

TEST (Rest_collision, rests_against_notes)
{
  check_rests ({
    // An up rest at 0 (bottom 1 below), notes reaching 1.2 above the
    // rest's bottom, gap 0.5: 1.7 rounds to 4 half spaces.
    {"(let ((n (chord -1 2 '(0))))"
     " (vo:grob-set-property! (first-head n) 'Y-extent '(-0.5 . 0.2))"
     " (rests (list (rest-col 1 0) n) '(minimum-distance . 0.5)))",
     "(4 -)"},
    // 1.3 is 3 half spaces, made even inside the staff.
    {"(let ((n (chord -1 2 '(0))))"
     " (vo:grob-set-property! (first-head n) 'Y-extent '(-0.5 . -0.2))"
     " (rests (list (rest-col 1 0) n) '(minimum-distance . 0.5)))",
     "(4 -)"},
    // Outside the widened staff an odd move stays odd.
    {"(let ((n (chord -1 2 '(4))))"
     " (vo:grob-set-property! (first-head n) 'Y-extent '(-0.5 . 0))"
     " (rests (list (rest-col 1 4) n) '(minimum-distance . 0.25)))",
     "(7 -)"},
    // A second rest in one direction is moved too, with a warning.
    {"(let ((n (chord -1 2 '(0))))"
     " (vo:grob-set-property! (first-head n) 'Y-extent '(-0.5 . 0))"
     " (rests (list (rest-col 1 0) (rest-col 1 0) n)))",
     "(4 4 -)", "warning: too many colliding rests\n"},
    // A rest with a staff position stays and is not counted.
    {"(let ((n (chord -1 2 '(0))))"
     " (vo:grob-set-property! (first-head n) 'Y-extent '(-0.5 . 0))"
     " (rests (list (rest-col 1 0 '(staff-position . 0)) (rest-col 1 0) n)))",
     "(0 4 -)"},
    // A rest without direction, in a column without one, stays.
    {"(rests (list (rest-col 0 0) (chord -1 2 '(0))))", "(0 -)",
     "programming error: Note_column without heads and stem\n"
     "continuing, cross fingers\n"},
    // A note column of the other direction without stem has no first head.
    {"(let ((c (on five (item 'NoteColumn '()))))"
     " (column-add-head! c (note -2))"
     " (rests (list (rest-col 1 0) c)))",
     "(0 -)",
     "programming error: Note_column without first_head()\n"
     "continuing, cross fingers\n"},
  });
}
