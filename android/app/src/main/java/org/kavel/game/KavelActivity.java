package org.kavel.game;

import android.util.Log;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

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

    /**
     * Starts the game with its content read from the archive inside the package, and with the
     * certificate authorities shipped in the package for the gift service's HTTPS: Android keeps
     * its own in a form libcurl cannot read, so the bundle is copied out to a file libcurl can.
     */
    @Override
    protected String[] getArguments() {
        File bundle = new File(getFilesDir(), "cacert.pem");
        byte[] buffer = new byte[64 * 1024];
        try (InputStream in = getAssets().open("cacert.pem");
             OutputStream out = new FileOutputStream(bundle)) {
            for (int n; (n = in.read(buffer)) > 0; ) {
                out.write(buffer, 0, n);
            }
        } catch (IOException e) {
            // Without it the game still plays; only the gift service's answers fail, and say so.
            Log.e("Kavel", "cannot copy the certificate bundle: " + e);
            return new String[] {"--assets", "assets.zip"};
        }
        return new String[] {"--assets", "assets.zip", "--ca-bundle", bundle.getPath()};
    }
}
