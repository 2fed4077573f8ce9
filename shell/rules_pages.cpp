/*
 * Lays out and draws the nine rules pages. Each page's text is stored per language as lines tagged
 * with a role letter; pageTexts turns it back into plain text with unscramble and splits it into
 * PageTextItems positioned in page millimetres. drawRulesPage fills the client area cyan and
 * covers it with the page's picture, which is stretched to the page once and kept. It then writes
 * each item through pageText, adds the registered mark after the title, writes the page number and
 * restores the drawing canvas to the grid's frame. pageText reads its face from rulesFontName, so
 * the caller sets that before each call, and resetRulesPages drops the stretched copies together
 * with the kept page pictures.
 */
#include "shell/rules_pages.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/drawing_objects.h"
#include "platform/unscramble.h"
#include "render/canvas.h"
#include "shell/app_state.h"
#include "shell/page_pictures.h"

namespace tamblo {

namespace {

// Every page text is one stored text per language, a line per element. A line starts with a
// letter naming its role and a blank:
//   T title                  L large line of the cover   H heading (pages 6 to 9)
//   C caption of the picture N note at the foot
//   S section head           P body line                 I body line in italics
//   A body line indented     K key line: a label, a tab, and what it does
//   E empty body line
// Body lines (S, P, I, A, K, E) follow each other down the page on a 5 mm pitch. Both
// languages of a page have the same roles in the same order, so they lay out alike.

constexpr auto kFr1 = scrambled(
    "T Tamblo\n"
    "L Bienvenue dans\n"
    "L le casse-tête des hexagones\n"
    "N Tournez les pages avec « < » et « > » ; « R » vous ramène à la grille.");
constexpr auto kEn1 = scrambled(
    "T Tamblo\n"
    "L Welcome to\n"
    "L the puzzle of hexagons\n"
    "N Turn the pages with “<” and “>”; “R” takes you back to the grid.");

// Page 2's body runs S at 30, P at 25, 20 and 15, a gap, then on down by 5 mm per line.
constexpr auto kFr2 = scrambled(
    "T Tamblo\n"
    "S La figure et ses hexagones\n"
    "P Une grille Tamblo est une figure faite de petits\n"
    "P triangles : les cases. Autour de chaque point du\n"
    "P réseau, six triangles forment un hexagone.\n"
    "E\n"
    "P Les hexagones se chevauchent : deux hexagones\n"
    "P voisins ont deux cases en commun, et chaque case\n"
    "P appartient à trois hexagones à la fois.\n"
    "E\n"
    "S Le but du jeu\n"
    "P Remplir chaque case avec un chiffre de 1 à 6.\n"
    "P Quelques chiffres sont donnés au départ, en noir ;\n"
    "P à vous de trouver tous les autres.\n"
    "C Deux hexagones qui se chevauchent\n"
    "N Page suivante : hexagones complets et hexagones coupés.");
constexpr auto kEn2 = scrambled(
    "T Tamblo\n"
    "S The figure and its hexagons\n"
    "P A Tamblo grid is a figure made of small triangles,\n"
    "P the cells. Around each point of the lattice, six\n"
    "P triangles form a hexagon.\n"
    "E\n"
    "P Hexagons overlap: two neighbouring hexagons share\n"
    "P two cells, and every cell belongs to three hexagons\n"
    "P at once.\n"
    "E\n"
    "S The aim of the game\n"
    "P Fill every cell with a number from 1 to 6.\n"
    "P A few numbers are given at the start, in black;\n"
    "P it is up to you to find all the others.\n"
    "C Two hexagons that overlap\n"
    "N Next page: complete hexagons and cut hexagons.");

constexpr auto kFr3 = scrambled(
    "T Hexagones\n"
    "S Hexagones complets et coupés\n"
    "P Un hexagone complet a ses six cases dans la figure :\n"
    "P il contient les chiffres 1 à 6, chacun une fois.\n"
    "E\n"
    "P Au bord de la figure, un hexagone peut être coupé :\n"
    "P trois, quatre ou cinq de ses cases seulement sont\n"
    "P dans la grille, les autres (ici en gris) sont dehors.\n"
    "P Un hexagone coupé compte aussi : ses cases portent\n"
    "P toutes des chiffres différents.\n"
    "E\n"
    "S Où les voir\n"
    "P Un petit point marque le centre de chaque hexagone\n"
    "P complet. Les hexagones coupés n'en ont pas :\n"
    "P cherchez-les le long du bord épais de la figure.\n"
    "C Vert : complet. Orange : coupés\n"
    "N Page suivante : la règle du jeu.");
constexpr auto kEn3 = scrambled(
    "T Hexagons\n"
    "S Complete and cut hexagons\n"
    "P A complete hexagon has all six of its cells in the\n"
    "P figure: it holds the numbers 1 to 6, each once.\n"
    "E\n"
    "P At the edge of the figure a hexagon may be cut:\n"
    "P only three, four or five of its cells are in the\n"
    "P grid, the others (grey here) lie outside.\n"
    "P A cut hexagon counts too: its cells all hold\n"
    "P different numbers.\n"
    "E\n"
    "S Where to see them\n"
    "P A small dot marks the centre of every complete\n"
    "P hexagon. Cut hexagons have none: look for them\n"
    "P along the thick edge of the figure.\n"
    "C Green: complete. Orange: cut\n"
    "N Next page: the rule of the game.");

constexpr auto kFr4 = scrambled(
    "T Tamblo\n"
    "S La règle\n"
    "P Deux cases d'un même hexagone ne portent jamais\n"
    "P le même chiffre. C'est toute la règle !\n"
    "P Deux cases qui se touchent, même par un seul coin,\n"
    "P sont donc toujours différentes.\n"
    "E\n"
    "A Un hexagone complet contient 1, 2, 3, 4, 5 et 6,\n"
    "A un hexagone coupé des chiffres tous différents.\n"
    "E\n"
    "S Le jeu vous aide\n"
    "P Tamblo n'accepte un chiffre que si aucun hexagone\n"
    "P de la case ne le contient déjà ; sinon il bipe.\n"
    "P Quand la dernière case est remplie, la grille est\n"
    "P résolue et le chronomètre s'arrête. Bravo !\n"
    "C Rouge : un second 3, refusé\n"
    "N Les hexagones se chevauchent : chaque chiffre posé s'interdit dans douze cases au plus.");
constexpr auto kEn4 = scrambled(
    "T Tamblo\n"
    "S The rule\n"
    "P Two cells of the same hexagon never hold the same\n"
    "P number. That is the whole rule!\n"
    "P So two cells that touch, even at a single corner,\n"
    "P always differ.\n"
    "E\n"
    "A A complete hexagon holds 1, 2, 3, 4, 5 and 6, a\n"
    "A cut hexagon holds numbers that all differ.\n"
    "E\n"
    "S The game helps you\n"
    "P Tamblo accepts a number only where no hexagon of\n"
    "P the cell holds it yet; otherwise it beeps.\n"
    "P When the last cell is filled, the grid is solved\n"
    "P and the chronometer stops. Bravo!\n"
    "C Red: a second 3, refused\n"
    "N Hexagons overlap: each number you place rules itself out of up to twelve cells.");

constexpr auto kFr5 = scrambled(
    "T Tamblo\n"
    "S Choisir un chiffre\n"
    "P Choisissez d'abord le chiffre à poser. La barre\n"
    "P d'outils, à gauche, montre un petit hexagone de six\n"
    "P triangles numérotés de 1 à 6 : cliquez un triangle.\n"
    "P Le chiffre choisi passe en magenta et s'affiche\n"
    "P en grand juste au-dessus de l'hexagone.\n"
    "E\n"
    "S Au clavier\n"
    "P Les touches 1 à 6 choisissent un chiffre, sur le\n"
    "P clavier principal comme sur le pavé numérique.\n"
    "P Tab passe au chiffre suivant : 1, 2 … 6, puis 1.\n"
    "P La touche 0 ou le bouton « 0 » choisit l'effacement.\n"
    "E\n"
    "I Astuce : choisissez un chiffre, puis cliquez toutes\n"
    "I les cases où il doit aller.\n"
    "C Le sélecteur de chiffres et le clavier\n"
    "N Page suivante : poser et effacer un chiffre.");
constexpr auto kEn5 = scrambled(
    "T Tamblo\n"
    "S Choosing a number\n"
    "P First choose the number you want to place. The\n"
    "P toolbar on the left shows a small hexagon of six\n"
    "P triangles numbered 1 to 6: click a triangle.\n"
    "P The chosen number turns magenta and also shows\n"
    "P in large print just above the hexagon.\n"
    "E\n"
    "S With the keyboard\n"
    "P Keys 1 to 6 choose a number, on the main keyboard\n"
    "P as well as on the numeric keypad.\n"
    "P Tab moves on to the next number: 1, 2 … 6, then 1.\n"
    "P Key 0 or the button “0” chooses erasing.\n"
    "E\n"
    "I Tip: choose a number, then click all the cells\n"
    "I where it belongs.\n"
    "C The number selector and the keyboard\n"
    "N Next page: placing and erasing a number.");

constexpr auto kFr6 = scrambled(
    "T Tamblo\n"
    "H Poser et effacer\n"
    "S Poser un chiffre\n"
    "P Cliquez une case vide : le chiffre choisi y apparaît\n"
    "P en magenta. Si un hexagone de la case contient déjà\n"
    "P ce chiffre, Tamblo bipe et la case reste vide.\n"
    "E\n"
    "S Effacer un chiffre\n"
    "P Une case remplie n'est jamais écrasée : il faut\n"
    "P d'abord l'effacer. Choisissez 0 (bouton ou touche)\n"
    "P et cliquez la case, ou recliquez-la avec son chiffre.\n"
    "E\n"
    "S Les chiffres donnés\n"
    "P Les chiffres noirs sont donnés au départ et ne\n"
    "P changent pas. En cliquer un choisit simplement\n"
    "P son chiffre, pratique pour continuer avec lui.\n"
    "C En noir les chiffres donnés, en magenta les vôtres\n"
    "N La case sous la souris est nommée sous le bouton « I ».");
constexpr auto kEn6 = scrambled(
    "T Tamblo\n"
    "H Placing and erasing\n"
    "S Placing a number\n"
    "P Click an empty cell: the chosen number appears in\n"
    "P magenta. If a hexagon of the cell already holds\n"
    "P that number, Tamblo beeps and the cell stays empty.\n"
    "E\n"
    "S Erasing a number\n"
    "P A filled cell is never overwritten: erase it first.\n"
    "P Choose 0 (the button or the key) and click the\n"
    "P cell, or click it again with its own number.\n"
    "E\n"
    "S Given numbers\n"
    "P The black numbers are given at the start and never\n"
    "P change. Clicking one simply chooses its number,\n"
    "P handy to go on with it.\n"
    "C Black: given numbers. Magenta: yours\n"
    "N The field under the “I” button names the cell under the mouse.");

constexpr auto kFr7 = scrambled(
    "T Tamblo\n"
    "H Annoter, défaire\n"
    "S Les marques\n"
    "P Dans une case vide, notez les chiffres encore\n"
    "P possibles. Chaque chiffre a sa place dans la case :\n"
    "P un clic droit près de cette place écrit la petite\n"
    "P marque, un second clic droit l'enlève. Les marques\n"
    "P sont de simples notes, que Tamblo ne vérifie pas.\n"
    "P Pour effacer toutes les marques d'une case,\n"
    "P choisissez 0 et cliquez la case.\n"
    "E\n"
    "S Défaire et refaire\n"
    "P Le bouton « < » défait votre dernier coup et le\n"
    "P bouton « > » le refait. Chaque chiffre posé ou\n"
    "P effacé est un coup ; les marques n'en sont pas.\n"
    "P Charger une grille ou revenir aux valeurs fixes\n"
    "P vide la liste des coups.\n"
    "C Un clic droit près de la place de la marque\n"
    "N Les boutons « < » et « > » sont sous le bouton « I », au-dessus de l'hexagone.");
constexpr auto kEn7 = scrambled(
    "T Tamblo\n"
    "H Marks, undo and redo\n"
    "S Pencil marks\n"
    "P In an empty cell, note the numbers still possible.\n"
    "P Each number has its own place in the cell: a right\n"
    "P click near that place writes the small mark, a\n"
    "P second right click removes it. Marks are only\n"
    "P notes; Tamblo does not check them.\n"
    "P To clear all the marks of a cell, choose 0 and\n"
    "P click the cell.\n"
    "E\n"
    "S Undo and redo\n"
    "P The “<” button undoes your last move and the “>”\n"
    "P button makes it again. Each number placed or\n"
    "P erased is a move; marks are not.\n"
    "P Loading a grid or returning to the fixed numbers\n"
    "P clears the list of moves.\n"
    "C A right click near the place of the mark\n"
    "N The “<” and “>” buttons sit under the “I” button, above the hexagon.");

constexpr auto kFr8 = scrambled(
    "T Tamblo\n"
    "H Niveaux et grilles\n"
    "S Sept niveaux\n"
    "P Chaque grille a son niveau, « Niv. » dans la barre,\n"
    "P de « 1-très facile » à « 7-diabolique » : plus il est\n"
    "P haut, moins il y a de chiffres donnés.\n"
    "E\n"
    "S Cinq grilles\n"
    "P Les boutons Gr1 à Gr5 chargent cinq grilles, chacune\n"
    "P avec sa partie enregistrée et son chronomètre, qui\n"
    "P ne compte que pendant que vous jouez.\n"
    "E\n"
    "S Enregistrer\n"
    "P « S » enregistre la grille en jeu et son temps.\n"
    "P Pensez-y avant de changer de grille ou de quitter.\n"
    "P « F » revient aux valeurs fixes : vos chiffres sont\n"
    "P effacés et le chronomètre repart de zéro.\n"
    "C La même grille au niveau 1 et au niveau 6\n"
    "N « P » met le jeu en pause : la fenêtre se réduit et le chronomètre s'arrête.");
constexpr auto kEn8 = scrambled(
    "T Tamblo\n"
    "H Levels and grids\n"
    "S Seven levels\n"
    "P Every grid has its level, “Niv.” in the toolbar,\n"
    "P from “1-very easy” to “7-diabolic”: the higher it\n"
    "P is, the fewer numbers are given.\n"
    "E\n"
    "S Five grids\n"
    "P The buttons Gr1 to Gr5 load five grids, each with\n"
    "P its saved game and its own chronometer, which\n"
    "P counts only while you play.\n"
    "E\n"
    "S Saving\n"
    "P “S” saves the grid in play and its time.\n"
    "P Do it before you change grids or quit.\n"
    "P “F” returns to the fixed numbers: your numbers are\n"
    "P erased and the chronometer starts again from zero.\n"
    "C The same grid at level 1 and at level 6\n"
    "N “P” pauses the game: the window is minimised and the chronometer stops.");

// On page 9 each K line puts its label and its text on the same body line.
constexpr auto kFr9 = scrambled(
    "T Tamblo\n"
    "H La barre d'outils\n"
    "S Les boutons, de haut en bas\n"
    "K FR/EN\tpasser du français à l'anglais\n"
    "K Gr1…5\tcharger l'une des cinq grilles\n"
    "K -  +\tcases plus petites ou plus grandes\n"
    "K ?\tcette règle du jeu\n"
    "K I\tinformations sur la grille en jeu\n"
    "K <  >\tdéfaire et refaire un coup\n"
    "K 0\teffacer (l'hexagone choisit 1 à 6)\n"
    "K F\trevenir aux valeurs fixes\n"
    "K P\tpause : la fenêtre se réduit\n"
    "K S\tenregistrer la grille et son temps\n"
    "K X\tquitter Tamblo\n"
    "E\n"
    "P Ici, « < » et « > » tournent les pages et « R »\n"
    "P vous ramène à votre grille telle que vous l'avez laissée.\n"
    "C La barre d'outils, à gauche de la grille\n"
    "N Bon jeu !");
constexpr auto kEn9 = scrambled(
    "T Tamblo\n"
    "H The toolbar\n"
    "S The buttons, from top to bottom\n"
    "K FR/EN\tswitch between French and English\n"
    "K Gr1…5\tload one of the five grids\n"
    "K -  +\tsmaller or bigger cells\n"
    "K ?\tthese rules of the game\n"
    "K I\tinformation on the grid in play\n"
    "K <  >\tundo and redo a move\n"
    "K 0\terase (the hexagon chooses 1 to 6)\n"
    "K F\treturn to the fixed numbers\n"
    "K P\tpause: the window is minimised\n"
    "K S\tsave the grid and its time\n"
    "K X\tquit Tamblo\n"
    "E\n"
    "P Here, “<” and “>” turn the pages and “R” takes\n"
    "P you back to your grid, just as you left it.\n"
    "C The toolbar, at the left of the grid\n"
    "N Enjoy the game!");

// Both pointers refer to the stored texts above and are read only through unscramble in pageTexts.
struct StoredPage {
    const char* french;
    const char* english;
};
// Indexed by page minus one, so page 1 is entry 0; the French and English texts of a page sit in
// the same entry.
const StoredPage kStoredPages[9] = {
    {kFr1.c_str(), kEn1.c_str()}, {kFr2.c_str(), kEn2.c_str()}, {kFr3.c_str(), kEn3.c_str()},
    {kFr4.c_str(), kEn4.c_str()}, {kFr5.c_str(), kEn5.c_str()}, {kFr6.c_str(), kEn6.c_str()},
    {kFr7.c_str(), kEn7.c_str()}, {kFr8.c_str(), kEn8.c_str()}, {kFr9.c_str(), kEn9.c_str()},
};

// The title face is used for T lines only; every other role takes the text face.
constexpr auto kTitleFace = scrambled("Times New Roman");
constexpr auto kTextFace = scrambled("Arial");
// Set as is for the page number, with no unscramble.
constexpr const char* kNumberFace = "Helvetica";

// Body lines run from here down the page on this pitch.
constexpr float kBodyTop = 30.0f;
// Each S, P, I, A or K line and each E gap moves the next body line down by this much.
constexpr float kBodyPitch = 5.0f;
// Body text is as tall as the pitch, so consecutive body lines sit edge to edge with no extra
// leading.
constexpr float kBodySize = 5.0f;
// A lines start this far right of the body's left edge.
constexpr float kIndent = 10.0f;
// The text after a K line's tab starts here, so the labels form one column and their meanings
// another.
constexpr float kDeepIndent = 15.0f;

// The caption is centred under the picture's figures, clear of the page buttons at the left.
constexpr float kCaptionX = -45.0f;

// The pictures, stretched to the page once and kept.
std::array<winsys::Bitmap, 10>& stretchedPictures() {
    // Ten entries so that pages 1..9 index it directly; an entry stays null until its page is
    // first drawn, and again after resetRulesPages.
    static std::array<winsys::Bitmap, 10> pictures;
    return pictures;
}

// The page's picture over the whole client area; the cyan fill stays when it cannot be loaded.
void drawPicture(int page, winsys::DeviceContext& dc) {
    // The caller passes a page already clamped to 1..9, so the index stays inside the array.
    winsys::Bitmap& kept = stretchedPictures()[static_cast<std::size_t>(page)];
    // The page picture is loaded and stretched only on the first draw of a page; later draws just
    // copy the kept bitmap.
    if (kept.isNull()) {
        ResBitmap picture;
        // The page number is the resource number, which installPagePictures serves; if loading
        // fails nothing is kept, the cyan fill shows, and the next draw tries again.
        if (!picture.loadResource(page)) return;
        // The copy is exactly the page size, so the block copy below maps it pixel for pixel onto
        // the client area.
        winsys::Bitmap stretched = winsys::Bitmap::create(kRulesPageWidth, kRulesPageHeight);
        winsys::DeviceContext memory(stretched);
        // Merging the pixels that shrink into one keeps the thin lines of the grids.
        memory.setStretchMode(winsys::StretchMode::BlackOnWhite);
        // On a failed stretch the kept entry stays null, so nothing half-drawn is reused later.
        if (!picture.stretchDraw(memory, 0, 0, kRulesPageWidth, kRulesPageHeight, 0, 0, 0, 0)) return;
        kept = stretched;
        // Only the stretched copy stays: the full-size bitmap goes with `picture`.
    }
    // The picture covers the whole page, so it must come after the cyan fill and before any text.
    dc.blockCopy(0, 0, kRulesPageWidth, kRulesPageHeight, kept, 0, 0);
}

}  // namespace

// Any page outside firstRulesPage..lastRulesPage is pulled to the nearer end, so every public
// function here works on a page that exists.
int clampRulesPage(int page) { return std::clamp(page, firstRulesPage, lastRulesPage); }

// The face the next pageText call uses; it lives across calls, so it holds whatever face was set
// last until it is set again.
DynString& rulesFontName() {
    static DynString name;
    return name;
}

// Draws one line of page text at a point in page millimetres, centred or starting there. With no
// device context on the current canvas it draws nothing.
void pageText(float xMm, float yMm, int angle, float sizeMm, bool italic, int weight, bool centred, TextRef text) {
    Canvas& canvas = currentCanvas();
    winsys::DeviceContext* dc = canvas.deviceContext();
    if (dc == nullptr) return;
    // The text height in millimetres becomes pixels on the canvas's vertical resolution, so the
    // same size in millimetres gives the same look at any resolution.
    int h = canvas.mmToPxY(sizeMm);
    FontHolder& font = sharedFont();
    // The width is a third of the height; the angle is passed times ten.
    font.create(h, h / 3, angle * 10, italic, weight, rulesFontName());
    font.selectInto(*dc);
    // The text takes the colour of the selected pen, black when there is no pen, so callers choose
    // the colour by setting the pen first.
    font.setTextColour(dc->pen().isNull() ? 0x000000 : dc->pen().colour());
    canvas.textMm(xMm, yMm, text, centred);
}

// Gives the point for the registered mark drawn next to a page's title and returns true, or
// returns false where the page has no mark.
bool registeredMarkPosition(int page, float& xMm, float& yMm) {
    page = clampRulesPage(page);
    // Page 1's mark follows the cover title at (33, 24); pages 2, 4 and 5 have their title centred
    // at 0, and pages 6 to 9 at -40.
    if (page == 1) {
        xMm = 68.0f;
        yMm = 28.0f;
    } else if (page == 2 || page == 4 || page == 5) {
        xMm = 35.0f;
        yMm = 64.0f;
    } else if (page >= 6) {
        xMm = -5.0f;
        yMm = 64.0f;
    } else {
        return false;
    }
    return true;
}

// Builds the page's text items in reading order, in page millimetres. An out-of-range page is
// clamped first, so the result is never empty for lack of a page.
std::vector<PageTextItem> pageTexts(int page, bool english) {
    page = clampRulesPage(page);
    const StoredPage& stored = kStoredPages[page - 1];
    std::string all = unscramble(english ? stored.english : stored.french);
    const std::string titleFace = unscramble(kTitleFace);
    const std::string textFace = unscramble(kTextFace);

    std::vector<PageTextItem> items;
    // Only body roles and E gaps move this; titles, large lines, headings, captions and notes have
    // fixed places and leave it alone.
    float bodyY = kBodyTop;
    // Counts the L lines read so far, so the first and the second large line of the cover take
    // different places.
    int large = 0;
    std::string_view rest(all);
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // The last line has no newline: find gives npos, substr keeps the whole remainder as the
        // line, and rest becomes empty so the loop ends.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // A blank line, for example one after a trailing newline, produces no item and moves
        // nothing.
        if (line.empty()) continue;
        const char role = line[0];
        // Skips the role letter and the blank after it; a bare role such as "E" gives empty text.
        std::string_view text = line.size() > 2 ? line.substr(2) : std::string_view();

        PageTextItem item;
        item.face = textFace;
        item.text = std::string(text);
        // Sets everything a body line needs at the current bodyY; K calls it twice, once for the
        // label and once for its meaning.
        auto body = [&](float x, bool italic, int weight) {
            // S lines are sections and all other body roles are plain body, K rows included.
            item.kind = role == 'S' ? PageTextItem::Kind::Section : PageTextItem::Kind::Body;
            item.x = x;
            item.y = bodyY;
            item.size = kBodySize;
            item.italic = italic;
            item.weight = weight;
        };
        switch (role) {
            case 'T':
                item.kind = PageTextItem::Kind::Title;
                item.face = titleFace;
                item.size = 24.0f;
                item.italic = true;
                item.weight = 650;
                item.centred = true;
                // Page 1 gets (33, 24), pages 2 to 5 (0, 60), and pages 6 to 9, which also carry
                // an H heading at (45, 55), get (-40, 60).
                item.x = page == 1 ? 33.0f : page <= 5 ? 0.0f : -40.0f;
                item.y = page == 1 ? 24.0f : 60.0f;
                break;
            case 'L':
                item.kind = PageTextItem::Kind::Large;
                item.size = 14.0f;
                item.italic = true;
                item.centred = true;
                // The first large line goes at (-30, 65) and every later one at (20, 52); the
                // cover has two.
                item.x = large == 0 ? -30.0f : 20.0f;
                item.y = large == 0 ? 65.0f : 52.0f;
                ++large;
                break;
            case 'H':
                item.kind = PageTextItem::Kind::Heading;
                item.size = 8.0f;
                item.italic = true;
                item.centred = true;
                item.x = 45.0f;
                item.y = 55.0f;
                break;
            case 'C':
                item.kind = PageTextItem::Kind::Caption;
                item.size = 5.0f;
                item.italic = true;
                item.centred = true;
                item.x = kCaptionX;
                item.y = -63.0f;
                break;
            case 'N':
                item.kind = PageTextItem::Kind::Note;
                item.size = 3.5f;
                item.italic = true;
                // Page 6's note starts further right, at -30 instead of -80.
                item.x = page == 6 ? -30.0f : -80.0f;
                item.y = -70.0f;
                break;
            case 'S': body(0.0f, false, 600); break;
            case 'P': body(0.0f, false, 0); break;
            case 'I': body(0.0f, true, 0); break;
            case 'A': body(kIndent, false, 0); break;
            // A K line gives two items on one body line: the bold label at the left, then its text
            // at kDeepIndent. For example "K X\tquit Tamblo" yields "X" at x 0 and "quit Tamblo"
            // at x 15, both at the same y.
            case 'K': {
                std::size_t tab = text.find('\t');
                body(0.0f, false, 600);
                // find returns npos when there is no tab, and substr then keeps the whole text as
                // the label.
                item.text = std::string(text.substr(0, tab));
                items.push_back(item);
                body(kDeepIndent, false, 0);
                // With no tab, the second item is empty but is still pushed below.
                item.text = tab == std::string_view::npos ? std::string() : std::string(text.substr(tab + 1));
                break;
            }
            // An E line only opens a gap one pitch high; continue skips the push, so no empty item
            // is made.
            case 'E': bodyY -= kBodyPitch; continue;
            // Any other role letter is ignored and takes no room on the page.
            default: continue;
        }
        items.push_back(item);
        // bodyY moves once per body line, after the push, so a K line's two items share a y. Page
        // 9 as a worked case: S at 30, eleven K lines from 25 down to -25, the gap, then its P
        // lines at -35 and -40.
        if (role == 'S' || role == 'P' || role == 'I' || role == 'A' || role == 'K') bodyY -= kBodyPitch;
    }
    return items;
}

// Draws the whole page onto dc in the page's own frame, then gives the drawing canvas its earlier
// device context, resolution and origins back.
void drawRulesPage(int page, winsys::DeviceContext& dc) {
    page = clampRulesPage(page);
    makeDrawingCanvasCurrent();
    Canvas& canvas = drawingCanvas();
    // The page works in its own frame; the grid's frame comes back afterwards.
    winsys::DeviceContext* savedDc = canvas.deviceContext();
    const int savedResolutionX = canvas.resolutionX(), savedResolutionY = canvas.resolutionY();
    const int savedDefaultX = canvas.defaultOriginX(), savedDefaultY = canvas.defaultOriginY();
    const int savedOriginX = canvas.originX(), savedOriginY = canvas.originY();

    canvas.setDeviceContext(&dc);
    // With the default origin at the page's centre, page millimetres measured from the centre land
    // on the right pixels.
    canvas.setDefaultOrigin(kRulesPageWidth / 2, kRulesPageHeight / 2);
    canvas.setResolution(kRulesPagesDpi, kRulesPagesDpi);
    canvas.setOrigin(0, 0);

    // Cyan over the whole page first, so it shows wherever the picture cannot be drawn.
    canvas.solidBrush(0xFFFF00);
    canvas.pen(1, 0xFFFF00);
    canvas.rotatedRectangle(0, 0, 0.0f, kRulesPageWidth, kRulesPageHeight);

    drawPicture(page, dc);

    canvas.hollowBrush();
    canvas.pen(1, 0x000000);
    // Texts are written with a hollow brush so that only the glyphs cover the picture; the black
    // pen set above gives their colour through pageText.
    for (const PageTextItem& item : pageTexts(page, app().english)) {
        // pageText reads the face from here, so it has to be set before each item is drawn.
        rulesFontName().set(item.face);
        pageText(item.x, item.y, item.angle, item.size, item.italic, item.weight, item.centred, item.text);
        if (item.kind == PageTextItem::Kind::Title) {
            float x = 0.0f, y = 0.0f;
            // The mark is drawn right after the title, so it sits on top of the picture at the
            // place registeredMarkPosition gives.
            if (registeredMarkPosition(page, x, y)) canvas.registeredMark(x, y, kRegisteredMarkSize);
        }
    }

    // The page number has its own face and is drawn last, over everything else.
    rulesFontName().set(kNumberFace);
    canvas.pen(1, 0x000000);
    // Page number at a fixed place and size, italic and centred.
    pageText(kPageNumberX, kPageNumberY, 0, kPageNumberSize, true, 0, true, intText(page));

    // Drawing objects are released before the device context is swapped back, so none stay
    // selected into dc.
    canvas.releaseDrawingObjects();
    canvas.setDeviceContext(savedDc);
    canvas.setResolution(savedResolutionX, savedResolutionY);
    // The origin is only set relative to the default one: pass through it to get the exact
    // pixel origin back.
    canvas.setDefaultOrigin(savedOriginX, savedOriginY);
    canvas.setOrigin(0, 0);
    canvas.setDefaultOrigin(savedDefaultX, savedDefaultY);
}

// After this, the next draw of a page paints, quantises and stretches its picture again.
void resetRulesPages() {
    // Assigning a default Bitmap puts each entry back to null, which drawPicture reads as "not yet
    // stretched".
    for (winsys::Bitmap& b : stretchedPictures()) b = winsys::Bitmap();
    resetPagePictures();
}

}  // namespace tamblo
