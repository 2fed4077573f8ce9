/*
 * Builds the shell's numbered message texts in English or French and shows them in system-modal
 * boxes. Numbers 2 to 15 each have a text; some have the grid number (`data`) or a cell count
 * (`extra`) inserted into them. The overloads that take no language flag read `app().english` when
 * they are called. The box functions pick the icon and default button for the number and then call
 * `inform`, `askYesNo` or `askOkCancel`.
 */
#include "shell/messages.h"

#include <string>

#include "foundation/environment.h"
#include "platform/unscramble.h"
#include "shell/app_state.h"

namespace tamblo {

namespace {

// Box styles: the classic flags, always system modal.
constexpr unsigned systemModal = 0x1000;
constexpr unsigned iconStop = 0x10;
constexpr unsigned iconQuestion = 0x20;
constexpr unsigned iconExclamation = 0x30;
constexpr unsigned iconInformation = 0x40;
// In a Yes/No box the second button is No, so pressing Enter on those questions answers No.
constexpr unsigned secondButtonDefault = 0x100;

// The version of a text for the language, each stored scrambled.
template <std::size_t E, std::size_t F>
std::string pick(bool english, const ScrambledText<E>& en, const ScrambledText<F>& fr) {
    // Only the chosen literal goes through `unscramble`. Sizes `E` and `F` are separate template
    // parameters so that the two languages' literals can differ in length.
    return unscramble(english ? en.c_str() : fr.c_str());
}

// Joins five pieces into two lines, each joined with a space. The first line is the first two
// pieces and the second line is the last three.
std::string scrollNotice(bool english) {
    std::string p1 = pick(english, scrambled("The grid is larger than the screen."),
                          scrambled("La grille est plus grande que l'écran."));
    std::string p2 = pick(english, scrambled("Only part of it fits in the window."),
                          scrambled("Seule une partie tient dans la fenêtre."));
    std::string p3 = pick(english, scrambled("To see the rest, click the arrows"),
                          scrambled("Pour voir le reste, cliquez sur les flèches"));
    std::string p4 = pick(english, scrambled("at its edges,"), scrambled("placées sur ses bords,"));
    std::string p5 = pick(english, scrambled("or drag the grid starting from the centre of a hexagon."),
                          scrambled("ou faites glisser la grille en partant du centre d'un hexagone."));
    return p1 + " " + p2 + "\n" + p3 + " " + p4 + " " + p5;
}

// `data` and `extra` are copied once into `d` and `x` so that every case can concatenate them. Any
// number outside 2..15 falls to the default case and gives an empty string.
std::string text(int number, TextRef data, TextRef extra, bool english) {
    const std::string d(data.view());
    const std::string x(extra.view());
    switch (number) {
    case 2:
        return scrollNotice(english);
    case 3:
        return pick(english,
                    scrambled("Pencil marks: right-click inside a cell, on the spot of the small number you "
                              "want, to note it or take it away.\n"
                              "The < and > buttons undo and redo your last moves.\n"
                              "F clears what you entered and goes back to the given numbers."),
                    scrambled("Notes au crayon : cliquez avec le bouton droit dans une case, à la place du "
                              "petit chiffre voulu, pour le noter ou le retirer.\n"
                              "Les boutons < et > annulent et rétablissent vos derniers coups.\n"
                              "F efface vos chiffres et revient aux chiffres de départ."));
    case 4:
        // With `data` "3" this gives "Load Grid #3 ?". Only the French prefix goes through
        // `unscramble`.
        if (english) return "Load Grid #" + d + " ?";
        return unscramble(scrambled("Charger la grille n° ")) + d + " ?";
    case 5:
        if (english) return "Grid #" + d + " is already in use." + "\n\n" + "Reload grid #" + d + " ?";
        return unscramble(scrambled("La grille n° ")) + d + unscramble(scrambled(" est déjà en cours.")) + "\n\n" +
               unscramble(scrambled("Recharger la grille n° ")) + d + " ?";
    case 6: {
        DynString line(TextRef(pick(english, scrambled("Well done! Grid zukv is complete."),
                                    scrambled("Bravo ! La grille zukv est entièrement remplie."))));
        // The placeholder "zukv" in either language is replaced by the grid, so `data` "4" gives
        // "Well done! Grid 4 is complete." The blank line and the banner are appended after it.
        line.replaceAll("zukv", data);
        return line.str() + "\n" + "\n" + "*** BRAVO ***";
    }
    case 7:
        // With `data` "12" and `extra` "48" this gives "Grid: 12\n48 cells." in English and
        // "Grille 12\n48 cases." in French.
        return (english ? "Grid: " : "Grille ") + d + "\n" + x + (english ? " cells." : " cases.");
    case 8:
        return pick(english, scrambled("Pause the game?\nThe window is minimised and the chronometer stops."),
                    scrambled("Mettre le jeu en pause ?\nLa fenêtre sera réduite et le chronomètre arrêté."));
    case 9:
        return pick(english, scrambled("Quit the game?\nMoves made since the last save will be lost."),
                    scrambled("Quitter le jeu ?\nLes coups joués depuis le dernier enregistrement seront perdus."));
    case 10:
        if (!english) return "Retour valeurs fixes?";
        return unscramble(scrambled("Back to the given numbers?\nEverything you entered in this grid is erased."));
    case 11:
        return pick(english, scrambled("Save the game?\nIt replaces the previous save of this grid."),
                    scrambled("Enregistrer la partie ?\nElle remplacera l'enregistrement précédent de cette grille."));
    case 12:
        return pick(english, scrambled("Save the completed grid?"), scrambled("Enregistrer la grille terminée ?"));
    case 13:
        return pick(english,
                    scrambled("Levels and grids: every grid has its difficulty level, from 1 (very easy) to "
                              "7 (diabolic); the higher the level, the fewer numbers are given.\n"
                              "The buttons Gr1 to Gr5 open the five grids, each with its own chronometer.\n"
                              "S saves the game in progress: you will find it again next time. "
                              "? shows the illustrated rules."),
                    scrambled("Niveaux et grilles : chaque grille a son niveau de difficulté, de 1 (très "
                              "facile) à 7 (diabolique) ; plus il est élevé, moins il y a de chiffres donnés.\n"
                              "Les boutons Gr1 à Gr5 ouvrent les cinq grilles, chacune avec son chronomètre.\n"
                              "S enregistre la partie en cours : vous la retrouverez au prochain lancement. "
                              "? montre les règles illustrées."));
    case 14:
        return pick(english,
                    scrambled("Choosing a number: click it in the hexagon selector, or press a key from 0 to "
                              "6; Tab moves on to the next number.\n"
                              "Then click a cell to place it there. It is accepted only when no hexagon of "
                              "that cell holds it already.\n"
                              "To erase, choose 0 (or the same number) and click the cell."),
                    scrambled("Choisir un chiffre : cliquez dessus dans le sélecteur en hexagone, ou tapez une "
                              "touche de 0 à 6 ; Tab passe au chiffre suivant.\n"
                              "Cliquez ensuite sur une case pour l'y placer. Il n'est accepté que si aucun "
                              "hexagone de cette case ne le contient déjà.\n"
                              "Pour effacer, choisissez 0 (ou le même chiffre) et cliquez sur la case."));
    case 15:
        return pick(english,
                    scrambled("The rule: fill every triangular cell with a number from 1 to 6.\n"
                              "The six cells around one point form a hexagon: two cells of the same hexagon "
                              "never hold the same number. Hexagons cut by the edge of the figure follow the "
                              "same rule."),
                    scrambled("La règle : remplissez chaque case triangulaire avec un chiffre de 1 à 6.\n"
                              "Les six cases autour d'un même point forment un hexagone : deux cases d'un même "
                              "hexagone ne portent jamais le même chiffre. Les hexagones coupés par le bord de "
                              "la figure suivent la même règle."));
    default:
        return {};
    }
}

// Number 8 and number 10 get the exclamation icon with No as the default, and number 9 gets the
// stop icon with No as the default. Every other number gets the question icon with the first
// button as the default. Only `askMessage` uses these styles.
unsigned questionStyle(int number) {
    switch (number) {
    case 8:
    case 10:
        return iconExclamation | secondButtonDefault;
    case 9:
        return iconStop | secondButtonDefault;
    default:
        return iconQuestion;
    }
}

}  // namespace

// `adopt` hands the built `std::string` over to the returned `DynString`.
DynString messageText(int number, TextRef data, TextRef extra, bool english) {
    DynString out;
    out.adopt(text(number, data, extra, english));
    return out;
}

// The language is read at the moment of the call, so after a language switch the very next box is
// already in the new language.
DynString messageText(int number, TextRef data, TextRef extra) {
    return messageText(number, data, extra, app().english);
}

// The information icon is used whatever the number.
void informMessage(int number, TextRef data, TextRef extra) {
    inform(messageText(number, data, extra), iconInformation | systemModal);
}

// No `extra` is passed, so any text that uses the cell count gets an empty string in its place.
bool askMessage(int number, TextRef data) {
    return askYesNo(messageText(number, data), questionStyle(number) | systemModal);
}

// Uses the same information icon for every page of the sequence. OK returns true and Cancel
// returns false.
bool confirmMessage(int number, TextRef data, TextRef extra) {
    return askOkCancel(messageText(number, data, extra), iconInformation | systemModal);
}

// The trailing space in the text keeps the release number, which is appended straight after it,
// apart from the name.
DynString titleText() { return DynString(TextRef(unscramble(scrambled("Tamblo ")))); }

DynString splashAddressText() { return DynString(TextRef(unscramble(scrambled("tamblo.example")))); }

// The names are plain literals, not passed through `unscramble`.
DynString languageName(bool english) { return DynString(TextRef(english ? "English" : "Français")); }

// Takes the language as a parameter so that the text can be built without the app state.
// `informSaveFailed` supplies `app().english`.
DynString saveFailedText(bool english) {
    return DynString(TextRef(pick(english,
                                  scrambled("The game could not be saved: the settings file cannot be written "
                                            "(the disk may be full or read-only).\n"
                                            "Your previous save is kept."),
                                  scrambled("La partie n'a pas pu être enregistrée : le fichier des réglages ne "
                                            "peut pas être écrit (disque plein ou protégé ?).\n"
                                            "Votre enregistrement précédent est conservé."))));
}

// Uses the exclamation icon rather than the information icon, because the save has not happened.
void informSaveFailed() { inform(saveFailedText(app().english), iconExclamation | systemModal); }

}  // namespace tamblo
