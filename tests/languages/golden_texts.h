/*
 * Holds the expected wordings as plain constant data, with no code that runs. A reader of the
 * table walks the rows, takes the name in the first column, and compares the text the program
 * gives for that name with the column of the language in question. The array is inline and
 * constexpr, so several test sources can include the header and share one definition, and the rows
 * are ready before any dynamic initialisation starts. Nothing here links a row to the program's
 * own texts except the spelling of the name, so a rename there has to be repeated here by hand.
 */
#pragma once

// The one golden table of every text of Languages: entry, English wording, Turkish wording, each
// copied character for character from the screens' agreed wordings. Rows marked "our wording" are
// texts whose wording was left to us. A text added to Languages without a row here fails
// text_tables_test.

namespace merova::test {

// An aggregate filled by position: name, English, Turkish. The three members have the same type,
// so the compiler accepts swapped columns, and a row with a column left out gets a null pointer in
// the last member. A new member belongs at the end, because one put in front would shift the
// meaning of every existing row. The pointers refer to string literals, which live as long as the
// program, so a copy of a row may be kept without copying the texts.
struct GoldenText {
    // The key of the row, and the column that has to be unique. Wordings cannot serve as keys,
    // since some repeat: "drawerSettings" and "settingsTitle" both read "Settings", and "close"
    // and "clipSaveClose" both read "Close". Comparing two of these pointers with == compares
    // addresses, so turn them into a string type before looking a name up. Being a plain string, a
    // misspelt name still compiles and shows up when the table is compared.
    const char* entry;
    // Holds the raw text, with markers such as %1 still in place, so it has to be compared with
    // the text before QString::arg fills it in. For example "Playback speed %1" is the expected
    // value, not "Playback speed 2". Letter case, full stops and dots count as part of the
    // wording: "Please wait..." with two dots would be a different text. The "100% " in the
    // presentation text is no marker, because a space and not a digit follows the percent sign.
    const char* english;
    // Contains letters outside ASCII, so read it as UTF-8: "Uyarı" is 5 letters but 6 bytes, and
    // fromLatin1 would make 6 characters of it. Markers must be the same as in the English column
    // but may stand elsewhere in the sentence, as in "Play the clip %1" and "%1 klibini oynat".
    // The presentation text has "%100", which QString::arg would read as marker %10 followed by a
    // 0: with the argument "x" the text would become "x0 güvenli". That row therefore holds a text
    // to be shown without arg.
    const char* turkish;
};

// The length comes from the rows and there is no closing null row, so loop with a range-for or
// std::size and a new row is included by itself. Long texts are split into adjacent literals that
// the compiler joins, so the space at a break has to stay inside the quotes: "show your " and
// "broadcasts" would otherwise give "show yourbroadcasts". For the same reason a forgotten comma
// between columns still compiles: {"yes" "Yes", "Evet"} has the name "yesYes", the English text
// "Evet" and a null Turkish text.
inline constexpr GoldenText kGoldenTexts[] = {
    // Message and confirmation dialogs.
    {"warning", "Warning", "Uyarı"},
    {"ok", "Ok", "Tamam"},
    {"yes", "Yes", "Evet"},
    {"no", "No", "Hayır"},

    // Login screen.
    {"emailHint", "Email Address", "Email Adresiniz"},
    {"passwordHint", "Password", "Şifrenizi giriniz"},
    {"cannotBeEmpty", "Cannot left empty", "Boş bırakılamaz"},
    {"invalidEmail", "Please enter a valid email address.", "Lütfen geçerli bir email adresi giriniz."},
    {"passwordTooShort", "At least 5 characters must be entered.", "5 karakterden az giriş yapılamaz"},
    {"rememberMe", "Remember Me", "Beni Hatırla"},
    {"login", "Login", "Giriş"},
    {"loginFailed", "Login failed, please check the information you entered.",
     "Giriş yapılamadı, lütfen girdiğiniz bilgileri kontrol ediniz."},

    // Home screen.
    {"allCategories", "ALL CATEGORIES", "Tüm Kategoriler"},

    // Navigation drawer, settings and about.
    {"drawerHome", "Home", "Anasayfa"},
    {"drawerAbout", "About", "Hakkında"},
    {"drawerSettings", "Settings", "Ayarlar"},
    {"drawerLogout", "Logout", "Çıkış"},
    {"settingsTitle", "Settings", "Ayarlar"},
    {"languageSelection", "Language Selection", "Dil Seçimi"},
    {"productName", "Merova", "Merova"},
    {"aboutPresentation",
     "By introducing your cameras to the Merova platform, you can start Live Broadcasting and show your "
     "broadcasts on the websites you define. At the same time, you can record your broadcasts in our 100% "
     "secure cloud system, keep them for years and watch them retrospectively whenever you want.",
     "Kameralarınızı Merova platformuna tanıtarak hemen Canlı Yayına başlayabilir, yayınlarınızı "
     "tanımlayacağınız web sitelerinde gösterebilirsiniz. Aynı zamanda yayınlarınızı %100 güvenli bulut "
     "sistemimizde kayıt altına alabilir, yıllarca saklayabilir ve istediğiniz zaman geriye dönük "
     "izleyebilirsiniz."},
    {"personalDataProtection", "Membership and Personal Data Protection Agreement",
     "Kişisel Verilerin Korunma Metni"},
    {"close", "Close", "Kapat"},
    {"version", "Version", "Versiyon"},
    // Our wording.
    {"makerLine", "Designed and developed by the Merova team.",
     "Merova ekibi tarafından tasarlanıp geliştirilmiştir."},

    // Keyboard shortcuts and their help list (our wording).
    {"shortcutsTitle", "Keyboard shortcuts", "Klavye kısayolları"},
    {"shortcutsCloseHint", "Press any key to close.", "Kapatmak için herhangi bir tuşa basın."},
    {"shortcutHelp", "Show the keyboard shortcuts", "Klavye kısayollarını göster"},
    {"shortcutOpenCamera", "Open the selected camera", "Seçili kamerayı aç"},
    {"shortcutOpenWall", "Open the live wall", "Canlı duvarı aç"},
    {"shortcutClearSearch", "Clear the search", "Aramayı temizle"},
    {"shortcutPauseResume", "Pause or resume", "Duraklat veya devam ettir"},
    {"shortcutFullScreen", "Full screen on or off", "Tam ekranı aç veya kapat"},
    {"shortcutSnapshot", "Save a snapshot", "Anlık görüntü kaydet"},
    {"shortcutSpeed", "Playback speed %1", "Oynatma hızı %1"},
    {"shortcutZoomIn", "Zoom the timeline in", "Zaman çizelgesini yakınlaştır"},
    {"shortcutZoomOut", "Zoom the timeline out", "Zaman çizelgesini uzaklaştır"},
    {"shortcutSeekBack", "10 seconds back", "10 saniye geri"},
    {"shortcutSeekForward", "10 seconds forward", "10 saniye ileri"},
    {"shortcutInfoPanel", "Camera information panel", "Kamera bilgi paneli"},
    {"shortcutClipCreator", "Clip creation panel", "Klip oluşturma paneli"},
    {"shortcutClipList", "Clips panel", "Klipler paneli"},
    {"shortcutBack", "Back", "Geri"},
    {"shortcutWallLayout", "Wall layout %1", "Duvar düzeni %1"},

    // Progress and network dialogs.
    {"pleaseWait", "Please wait...", "Lütfen bekleyiniz..."},
    {"connectionError", "Connection Error!", "Bağlantı Sorunu!"},
    {"checkInternetConnection", "Please check your internet connection.",
     "Lütfen internet bağlantınızı kontrol ediniz."},
    {"checkTheAccess", "Check The Access", "Bağlantıyı Kontrol Et"},
    {"activateInternetConnection", "Lütfen internet bağlantınızı aktif ediniz.",
     "Lütfen internet bağlantınızı aktif ediniz."},

    // Camera view.
    {"goLive", "Go Live", "Canlı Moda Geç"},
    {"startOfRecording", "Start Of Recording", "Kayıt Başlangıç"},
    {"endOfRecording", "End Of Recording", "Kayıt Bitiş"},
    {"liveBroadcast", "LIVE BROADCAST", "CANLI YAYIN"},
    {"cloudRecording", "CLOUD RECORDING", "BULUT KAYIT"},
    {"passive", "Passive", "Pasif"},
    {"active", "Active", "Aktif"},
    {"codec", "CODEC", "CODEC"},
    {"resolution", "RESOLUTION", "ÇÖZÜNÜRLÜK"},
    {"uploadSpeed", "UPLOAD SPEED", "UPLOAD HIZI"},
    {"viewers", "VIEWERS", "İZLEYİCİ SAYISI"},
    {"speed", "Speed", "Hız"},
    {"createClip", "Create a Clip", "Klip Oluştur"},
    {"clips", "Clips", "Klipler"},
    {"camera", "Camera", "Kamera"},
    // Our wording.
    {"timelineRecorded", "Recorded", "Kayıtlı"},
    {"timelineNotRecorded", "Not recorded", "Kayıt yok"},
    {"timelinePreview", "Timeline preview", "Zaman çizelgesi önizlemesi"},

    // Broadcast and recording commands.
    {"startBroadcastQuestion", "Your camera feed will be started. Do you want to continue?",
     "Kamera yayınınız başlatılacaktır. Devam etmek istiyor musunuz?"},
    // Our wording.
    {"stopBroadcastQuestion", "Your camera feed will be stopped. Do you want to continue?",
     "Kamera yayınınız durdurulacaktır. Devam etmek istiyor musunuz?"},
    {"startRecordingQuestion", "Your camera recording will be started. Do you want to continue?",
     "Kamera kaydınız başlatılacaktır. Devam etmek istiyormusunuz?"},
    {"stopRecordingQuestion", "Your camera recording will be stopped. Do you want to continue?",
     "Kamera kaydınız durdurulacaktır. Devam etmek istiyormusunuz?"},
    {"recordingNeedsBroadcast", "You need to activate the camera broadcast before starting the recording.",
     "Kaydı başlatmadan önce kamera yayınını aktif etmeniz gerekmektedir."},
    {"stopRecordingBeforeBroadcast",
     "You must stop your active camera recording before stopping the broadcast.",
     "Yayını durdurmadan önce aktif kamera kaydınızı durdurmanız gerekmektedir."},
    {"processSucceeded", "The process carried out successfully.",
     "İşlem başarılı bir şekilde gerçekleştirilmiştir."},
    {"unexpectedError", "An unexpected error occurred, please try again later.",
     "Beklenmedik bir hata oluştu, lütfen daha sonra tekrar deneyiniz."},

    // Clip creator and clips table.
    {"clipDate", "Date", "Başlangıç Tarihi"},
    {"clipStartTime", "Start Time", "Başlangıç Saati"},
    {"clipEndTime", "End Time", "Bitiş Saati"},
    // Our wording.
    {"clipStartNotBeforeEnd", "The start time must be before the end time.",
     "Başlangıç saati bitiş saatinden önce olmalıdır."},
    {"clipOutsideRecording",
     "To create a clip, please make sure that the date you have selected is in any region that is being "
     "recorded.",
     "Klip oluşturmak için lütfen seçtiğiniz tarih aralığının kayıt olan herhangi bir bölgede olduğundan "
     "emin olunuz."},
    {"clipTooLong", "The clip duration must be up to 3 hours long most!",
     "Klip süresi en fazla 3 saat uzunluğunda olabilir!"},
    {"clipNotCreated", "The clip could not be created, please try again later.",
     "Klip oluşturulamadı, lütfen daha sonra tekrar deneyiniz."},
    {"clipColumn", "Clip", "Klip"},
    {"processColumn", "Process", "İşlem"},

    // Saving a clip to disk; our wording.
    {"clipSave", "Save", "Kaydet"},
    {"clipSaveDialogTitle", "Save the clip", "Klibi kaydet"},
    {"clipSaveVideoFiles", "Video files", "Video dosyaları"},
    {"clipSaving", "Saving the clip", "Klip kaydediliyor"},
    {"clipSaved", "The clip was saved.", "Klip kaydedildi."},
    {"clipSaveFailed", "The clip could not be saved.", "Klip kaydedilemedi."},
    {"clipSaveCancel", "Cancel", "İptal"},
    {"clipSaveClose", "Close", "Kapat"},
    {"clipSaveSpeed", "%1/s", "%1/sn"},
    {"clipSaveTimeLeft", "%1 left", "%1 kaldı"},
    {"clipSaveHttpStatus", "The server answered with HTTP status %1.",
     "Sunucu HTTP %1 durum koduyla yanıt verdi."},
    {"clipSaveConnectionDropped", "The connection dropped before the whole clip arrived.",
     "Klibin tamamı gelmeden bağlantı koptu."},
    {"clipSaveStalled", "No data arrived for %1 seconds, so the download was stopped.",
     "%1 saniye boyunca veri gelmediği için indirme durduruldu."},
    {"clipSaveDiskError", "The file could not be written: %1", "Dosya yazılamadı: %1"},
    {"clipSaveNetworkError", "The download failed: %1", "İndirme başarısız oldu: %1"},
    {"clipSaveCancelled", "The download was cancelled.", "İndirme iptal edildi."},
    {"clipSaveUnavailable", "This clip cannot be saved as MP4: %1", "Bu klip MP4 olarak kaydedilemiyor: %1"},
    {"clipSaveRunningQuestion", "A clip is still being saved. Do you want to stop saving it and close?",
     "Bir klip hâlâ kaydediliyor. Kaydı durdurup kapatmak istiyor musunuz?"},
    {"searchCameras", "Search cameras", "Kamera ara"},
    {"searchNoMatch", "No camera matches the search.", "Aramayla eşleşen kamera yok."},
    {"reconnecting", "Reconnecting...", "Yeniden bağlanılıyor..."},
    {"recordingPlaybackFailed", "The recording could not be played.", "Kayıt oynatılamadı."},
    {"snapshotSaved", "Snapshot saved", "Anlık görüntü kaydedildi"},
    {"snapshotOpenFolder", "Open folder", "Klasörü aç"},
    {"snapshotFailed", "The snapshot could not be taken.", "Anlık görüntü alınamadı."},
    {"snapshotFolderNotWritable", "The snapshot could not be saved: %1 cannot be written to.",
     "Anlık görüntü kaydedilemedi: %1 klasörüne yazılamıyor."},

    // Live wall; our wording.
    {"addToWall", "Add to wall", "Duvara ekle"},
    {"openWall", "Open wall", "Duvarı aç"},
    {"addedToWall", "Added to the wall.", "Duvara eklendi."},
    {"alreadyOnWall", "This camera is already on the wall.", "Bu kamera zaten duvarda."},
    {"wallFull", "The wall already shows nine cameras.", "Duvarda zaten dokuz kamera var."},
    {"liveWall", "Live wall", "Canlı duvar"},
    {"wallLayoutSingle", "Single", "Tekli"},
    {"wallLayoutFour", "2×2", "2×2"},
    {"wallLayoutNine", "3×3", "3×3"},
    {"wallConnecting", "Connecting...", "Bağlanılıyor..."},
    {"wallTileFailed", "Camera unavailable", "Kamera kullanılamıyor"},
    {"wallEmpty", "No cameras to show.", "Gösterilecek kamera yok."},
    // Names for a screen reader of what shows no text (our wording).
    {"accessibleMenu", "Menu", "Menü"},
    {"accessibleShowPassword", "Show or hide the password", "Şifreyi göster veya gizle"},
    {"accessibleCameraList", "Cameras", "Kameralar"},
    {"accessibleTileLive", "Live", "Canlı"},
    {"accessibleTileRecording", "Recording", "Kayıtta"},
    {"accessibleTileOffline", "Not broadcasting", "Yayında değil"},
    {"accessibleOpenCamera", "Open", "Aç"},
    {"accessibleTimeline", "Timeline", "Zaman çizelgesi"},
    {"accessibleTimelineDay", "Recording of %1", "%1 kaydı"},
    {"accessibleRecordedRange", "Recorded %1 to %2", "Kayıt %1 - %2"},
    {"accessiblePlayPosition", "Play position %1", "Oynatma konumu %1"},
    {"accessibleCursor", "Cursor %1", "İmleç %1"},
    {"accessiblePlay", "Play", "Oynat"},
    {"accessibleRecordingDays", "Recording days", "Kayıt günleri"},
    {"accessibleWallTiles", "Wall", "Duvar"},
    {"accessiblePlayClip", "Play the clip %1", "%1 klibini oynat"},
    {"accessibleSaveClip", "Save the clip %1", "%1 klibini kaydet"},
    {"accessibleClipBeingCut", "The clip %1 is being cut", "%1 klibi hazırlanıyor"},
    {"accessibleHour", "Hour", "Saat"},
    {"accessibleMinute", "Minute", "Dakika"},
    {"accessibleDay", "Day", "Gün"},
    {"accessibleMonth", "Month", "Ay"},
    {"accessibleYear", "Year", "Yıl"},
    {"accessibleDatePicker", "Choose a date", "Tarih seçin"},
    {"accessibleTimePicker", "Choose a time", "Saat seçin"},
    {"shortcutVideoZoomIn", "Zoom the picture in", "Görüntüyü yakınlaştır"},
    {"shortcutVideoZoomOut", "Zoom the picture out", "Görüntüyü uzaklaştır"},
    {"shortcutVideoZoomReset", "Show the whole picture (1:1)", "Görüntünün tamamını göster (1:1)"},
    {"shortcutFrameForward", "One frame forward", "Bir kare ileri"},
    {"shortcutFrameBack", "One frame back", "Bir kare geri"},
    {"videoZoomReset", "Reset the zoom", "Yakınlaştırmayı sıfırla"},
    {"videoZoomOverview", "Shown part of the picture", "Görüntünün gösterilen kısmı"},
    {"videoZoomLevel", "Zoom %1", "Yakınlaştırma %1"},
    {"snapshotShownPartSaved", "Snapshot saved: the whole frame and the shown part",
     "Anlık görüntü kaydedildi: karenin tamamı ve gösterilen kısım"},
};

} // namespace merova::test
