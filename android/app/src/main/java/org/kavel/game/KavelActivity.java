package org.kavel.game;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's own, loading the native libraries the game is linked against and
 * then libmain.so, whose SDL_main is the game's main().
 */
public class KavelActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_ttf", "main"};
    }

    /** Starts the game with its content read from the archive inside the package. */
    @Override
    protected String[] getArguments() {
        return new String[] {"--assets", "assets.zip"};
    }
}
