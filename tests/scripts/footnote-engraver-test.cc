// The footnote engraver over real scores: the footnote grobs it makes,
// their parents, causes and bounds, and what it leaves on the grobs it
// annotates.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include "paper-system.hh"
#include "stencil.hh"
#include "vora-guile.hh"

#include <string>

namespace
{
char const *const names
  = "FootnoteItem FootnoteSpanner NoteHead Beam TextSpanner";

// A voice engraver that makes a TextSpanner carrying a footnote at 0,
// bounded on the left by the musical column, and announces its end at
// 1/4 when END; with PLAIN, the footnote music is a note; with
// NO_COLUMN, the end tries to take the score's musical column away first.
std::string
spanner_maker (bool end, bool plain = false, bool no_column = false)
{
  return std::string (R"(
#(define footnoted
   (let ((sp #f))
     `((process-music
        . ,(lambda (e)
             (let* ((c (vo:translator-context e))
                    (now (vo:moment-main (vo:context-current-moment c))))
               (cond ((= now 0)
                      (set! sp (vo:engraver-make-grob e 'TextSpanner '()))
                      (vo:grob-set-property! sp 'footnote-music )")
         + (plain ? "(make-music 'NoteEvent)"
                  : "(make-music 'FootnoteEvent 'footnote-text \"S.\")")
         + R"()
                      (vo:spanner-set-bound! sp -1
                        (vo:context-property c 'currentMusicalColumn)))
                     ((and )" + (end ? "#t" : "#f") + R"( (= now 1/4))
                      )" + (no_column ? "(force-set! (vo:context-find c 'Score) 'currentMusicalColumn '())" : "") + R"(
                      (vo:engraver-announce-end-grob e sp '())))))))))
#(define (force-set! c sym value)
   (let ((type (object-property sym 'translation-type?)))
     (set-object-property! sym 'translation-type? (lambda (x) #t))
     (vo:context-set-property! c sym value)
     (set-object-property! sym 'translation-type? type)))
\layout { \context { \Voice \consists #footnoted } }
)";
}

void
run (std::vector<Engraver_case> const &cases, std::string const &prelude = "")
{
  check_engravers (cases, names, true, prelude);
}
} // namespace

TEST (Footnote_engraver, items_and_spanners)
{
  run ({
    // On a note head: parented to it, caused by the footnote event; the
    // head's footnote music is used up.  Other grobs and the footnote
    // grob itself are passed over.
    {"(FootnoteItem X-parent Y-parent footnote-text automatically-numbered)"
     " (NoteHead footnote-music)",
     "{ c'4 \\footnote #'(1 . 2) \"A.\" d'4 }",
     "0 NoteHead note-event Voice footnote-music=-\n"
     "1/4 NoteHead note-event Voice footnote-music=-\n"
     "1/4 FootnoteItem footnote-event Score X-parent=NoteHead Y-parent=NoteHead footnote-text=A. automatically-numbered=#t\n"},
    // A manual mark: not numbered, the mark in front of the text.
    {"(FootnoteItem text automatically-numbered)",
     "{ \\footnote \"*\" #'(1 . 2) \"A.\" d'4 }",
     "0 NoteHead note-event Voice\n"
     "0 FootnoteItem footnote-event Score text=* automatically-numbered=#f\n"},
    // On a beam: a spanner with the beam's two bounds.
    {"(FootnoteSpanner X-parent Y-parent bounds bound-names)"
     " (Beam bounds footnote-music)",
     "{ c'8-\\footnote #'(0 . 3) \"B.\" [ d' ] e'4 }",
     "0 NoteHead note-event Voice\n"
     "0 Beam beam-event Voice bounds=(0 1/8) footnote-music=-\n"
     "0 FootnoteSpanner footnote-event Score X-parent=Beam Y-parent=Beam bounds=(0 1/8) bound-names=(Stem Stem)\n"
     "1/8 NoteHead note-event Voice\n"
     "1/4 NoteHead note-event Voice\n"},
  });
}

TEST (Footnote_engraver, spanner_bounds)
{
  // Ended without a right bound: the musical column of the end.
  run ({{"(FootnoteSpanner bounds bound-names)", "{ c'4 d'4 e'4 }",
         "0 NoteHead note-event Voice\n"
         "0 TextSpanner - Voice\n"
         "0 FootnoteSpanner footnote-event Score bounds=(0 1/4) bound-names=(PaperColumn PaperColumn)\n"
         "1/4 NoteHead note-event Voice\n"
         "1/2 NoteHead note-event Voice\n"}},
       spanner_maker (true));
  // Never ended: the left bound of its start, and no end.
  run ({{"(FootnoteSpanner bounds bound-names)", "{ c'4 d'4 e'4 }",
         "0 NoteHead note-event Voice\n"
         "0 TextSpanner - Voice\n"
         "0 FootnoteSpanner footnote-event Score bounds=(0 -) bound-names=(PaperColumn -)\n"
         "1/4 NoteHead note-event Voice\n"
         "1/2 NoteHead note-event Voice\n"}},
       spanner_maker (false));
}

TEST (Footnote_engraver, faults)
{
  // A footnote music that is no footnote event: reported at the music,
  // no footnote, the property left.
  run ({{"()", "{ c'4 d'4 }",
         "programming error: Must be footnote-event.\n"
         "0 NoteHead note-event Voice\n"
         "0 TextSpanner - Voice\n"
         "1/4 NoteHead note-event Voice\n"
         "level 1\n"}},
       spanner_maker (true, true));
  run ({{"()", "{ \\tweak footnote-music #(make-music 'NoteEvent) c'4 }",
         "source:1:25: programming error: Must be footnote-event.\n"
         "0 NoteHead note-event Voice\n"
         "level 1\n"}});
  // The score's musical column cannot be taken away, even past the type
  // check: the footnote spanner still ends at it.
  run ({{"(FootnoteSpanner bounds)", "{ c'4 d'4 e'4 }",
         "source:21:11: warning: cannot change `currentMusicalColumn': Paper_column_engraver keeps it\n"
         "0 NoteHead note-event Voice\n"
         "0 TextSpanner - Voice\n"
         "0 FootnoteSpanner footnote-event Score bounds=(0 1/4)\n"
         "1/4 NoteHead note-event Voice\n"
         "1/2 NoteHead note-event Voice\n"}},
       spanner_maker (true, false, true));
}

namespace
{
// (test-footnotes STENCIL): the footnote entries of its expression, as
// page layout reads them from a title.
SCM
footnotes_of (SCM stencil)
{
  Stencil const *s = unsmob<Stencil> (stencil);
  return s ? get_footnotes (s->expr ()) : SCM_BOOL_F;
}

std::string const data_preamble = R"(
#(define (show . args) (vo:message "rec: ~a" (apply format #f args)))
#(define (event-of m) (assq-ref (vo:music-property m 'tweaks) 'footnote-music))
#(define (props e)
   (map (lambda (p) (vo:music-property e p))
        '(name X-offset Y-offset automatically-numbered text footnote-text)))
#(define page-props (layout-extract-page-properties $defaultpaper))
#(define (draw m) (interpret-markup $defaultpaper page-props m))
% The entry's text as its stencil's width, rounded.
#(define (entry-shape e)
   (list (symbol? (car e)) (symbol-interned? (car e)) (cadr e)
         (let ((x (vo:stencil-extent (caddr e) 0)))
           (> (- (cdr x) (car x)) 1))))
% The expression of the first delayed part of a stencil, forced.
#(define (delayed s)
   (let find ((e (vo:stencil-expr s)))
     (cond ((not (pair? e)) #f)
           ((eq? (car e) 'delay-stencil-evaluation) (force (cadr e)))
           ((eq? (car e) 'combine-stencil) (or-map find (cdr e)))
           ((eq? (car e) 'translate-stencil) (find (caddr e)))
           (else #f))))
)";

void
check_data (std::vector<Engraver_case> const &cases)
{
  start_heads ();
  static bool const defined = [] {
    SCM const vora = scm_c_resolve_module ("vora");
    scm_c_module_define (vora, "test-footnotes",
                         scm_c_make_gsubr ("test-footnotes", 1, 0, 0,
                                           reinterpret_cast<scm_t_subr> (
                                             footnotes_of)));
    scm_call_2 (scm_c_public_ref ("guile", "module-export!"), vora,
                scm_list_1 (scm_from_utf8_symbol ("test-footnotes")));
    return true;
  }();
  (void) defined;
  for (Engraver_case const &c : cases)
    EXPECT_EQ (recorded_log (data_preamble, c.source), c.expected) << c.source;
}
} // namespace

TEST (Footnote_data, music_and_markup)
{
  check_data ({
    // \footnote tweaks the music's footnote-music to its event.
    {"", "#(show \"~s\" (props (event-of #{ \\footnote #'(1 . 2) \"T.\" d'4 #})))",
     "(FootnoteEvent 1 2 #t () \"T.\")\n"},
    // With a mark: not numbered, the mark as text and in front of the
    // footer text.
    {"", "#(let ((p (props (event-of #{ \\footnote \"*\" #'(-1 . 0.5) \"T.\" d'4 #}))))"
         " (show \"~s ~s\" (list-head p 5) (let ((t (list-ref p 5))) (list (eq? (car t) line-markup) (cadr t)))))",
     "(FootnoteEvent -1 0.5 #f \"*\") (#t (\"*\" \"T.\"))\n"},
    // Earlier tweaks stay behind it.
    {"", "#(show \"~s\" (map car (vo:music-property #{ \\footnote #'(1 . 2) \"T.\" \\tweak color #'(1 0 0) d'4 #} 'tweaks)))",
     "(footnote-music color)\n"},
    // The markup commands carry one entry each: an uninterned key,
    // numbered or not, and the text drawn; each drawing a fresh key.
    {"", "#(show \"~s\" (map entry-shape (test-footnotes (draw #{ \\markup \\footnote \"Composed.\" #}))))",
     "((#t #f #t #t))\n"},
    {"", "#(show \"~s\" (map entry-shape (test-footnotes (draw #{ \\markup \\marked-footnote \"*\" \"Revised.\" #}))))",
     "((#t #f #f #t))\n"},
    {"", "#(let ((m #{ \\markup \\footnote \"A.\" #}))"
         " (show \"~s\" (eq? (car (car (test-footnotes (draw m)))) (car (car (test-footnotes (draw m)))))))",
     "#f\n"},
    // The automatic mark stands in the box of the first number and
    // draws, when output, what the outermost paper's table holds for its
    // key; nothing without an entry.
    {"", "#(let* ((s (draw #{ \\markup \\footnote \"A.\" #}))"
         "        (n (draw (list fontsize-markup -2 \"1\"))))"
         " (show \"~s\" (list (equal? (vo:stencil-extent s 0) (vo:stencil-extent n 0))"
         "                    (delayed s))))",
     "(#t ())\n"},
    {"", "#(let* ((paper (vo:output-def-clone $defaultpaper))"
         "        (s (interpret-markup paper page-props #{ \\markup \\footnote \"A.\" #}))"
         "        (key (car (car (test-footnotes s))))"
         "        (mark (draw \"7\")))"
         " (vo:output-def-set-variable! paper 'number-footnote-table (list (cons key mark)))"
         " (show \"~s\" (equal? (delayed s) (vo:stencil-expr mark))))",
     "#t\n"},
  });
}
