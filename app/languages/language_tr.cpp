/*
 * Supplies the Turkish wording of the client's interface, one text per method. Each method returns
 * a QStringLiteral and reads no state, so calls can come in any order and give the same result
 * each time. A screen gets here through a Languages reference: the virtual call lands on the
 * override, which hands back a QString by value. Some texts carry the markers %1 or %2 and are
 * returned with them unfilled, so the reader has to put the values in with QString::arg. The
 * literals hold Turkish letters directly, so the source has to be saved and compiled as UTF-8.
 */
#include "languages/language_tr.h"

namespace merova {

QString LanguageTr::warning() const {
    // The dotless ı is outside Latin-1, so a Latin-1 literal could not hold this word.
    // QStringLiteral stores UTF-16, which covers it and the ş and ğ used further down.
    return QStringLiteral("Uyarı");
}
QString LanguageTr::ok() const {
    return QStringLiteral("Tamam");
}
QString LanguageTr::yes() const {
    return QStringLiteral("Evet");
}
QString LanguageTr::no() const {
    return QStringLiteral("Hayır");
}
QString LanguageTr::emailHint() const {
    return QStringLiteral("Email Adresiniz");
}
QString LanguageTr::passwordHint() const {
    return QStringLiteral("Şifrenizi giriniz");
}
// Names no field, so the same sentence fits whichever input was left blank.
QString LanguageTr::cannotBeEmpty() const {
    return QStringLiteral("Boş bırakılamaz");
}
QString LanguageTr::invalidEmail() const {
    return QStringLiteral("Lütfen geçerli bir email adresi giriniz.");
}
// The limit is written into the sentence instead of a marker: fewer than 5 characters is refused,
// so by this wording 4 is too short and 5 is enough. If the login check changes its minimum, this
// number has to change by hand.
QString LanguageTr::passwordTooShort() const {
    return QStringLiteral("5 karakterden az giriş yapılamaz");
}
QString LanguageTr::rememberMe() const {
    return QStringLiteral("Beni Hatırla");
}
QString LanguageTr::login() const {
    return QStringLiteral("Giriş");
}
// Asks the user to check what was entered without saying which part was wrong, so it holds for a
// bad address and a bad password alike.
QString LanguageTr::loginFailed() const {
    return QStringLiteral("Giriş yapılamadı, lütfen girdiğiniz bilgileri kontrol ediniz.");
}
QString LanguageTr::allCategories() const {
    return QStringLiteral("Tüm Kategoriler");
}
QString LanguageTr::drawerHome() const {
    return QStringLiteral("Anasayfa");
}
QString LanguageTr::drawerAbout() const {
    return QStringLiteral("Hakkında");
}
QString LanguageTr::drawerSettings() const {
    return QStringLiteral("Ayarlar");
}
QString LanguageTr::drawerLogout() const {
    return QStringLiteral("Çıkış");
}
// Same word as drawerSettings, but a separate entry: rewording the drawer item leaves this title
// as it was, and the other way round.
QString LanguageTr::settingsTitle() const {
    return QStringLiteral("Ayarlar");
}
QString LanguageTr::languageSelection() const {
    return QStringLiteral("Dil Seçimi");
}
QString LanguageTr::productName() const {
    return QStringLiteral("Merova");
}
// One sentence flow split over adjacent literals, which the compiler joins into a single string.
// Each piece but the last ends in a space; drop it and two words run together. The text contains a
// literal %100, meaning 100 percent. QString::arg would read its first two digits as marker %10
// and replace them, so show this text as it is and never pass it through arg.
QString LanguageTr::aboutPresentation() const {
    return QStringLiteral("Kameralarınızı Merova platformuna tanıtarak hemen Canlı Yayına başlayabilir, "
                          "yayınlarınızı tanımlayacağınız web sitelerinde gösterebilirsiniz. Aynı zamanda "
                          "yayınlarınızı %100 güvenli bulut sistemimizde kayıt altına alabilir, yıllarca "
                          "saklayabilir ve istediğiniz zaman geriye dönük izleyebilirsiniz.");
}
QString LanguageTr::personalDataProtection() const {
    return QStringLiteral("Kişisel Verilerin Korunma Metni");
}
QString LanguageTr::close() const {
    return QStringLiteral("Kapat");
}
QString LanguageTr::version() const {
    return QStringLiteral("Versiyon");
}
// Spells the product name out instead of calling productName, as aboutPresentation does, so a
// rename has to be made in all three places.
QString LanguageTr::makerLine() const {
    return QStringLiteral("Merova ekibi tarafından tasarlanıp geliştirilmiştir.");
}
QString LanguageTr::shortcutsTitle() const {
    return QStringLiteral("Klavye kısayolları");
}
QString LanguageTr::shortcutsCloseHint() const {
    return QStringLiteral("Kapatmak için herhangi bir tuşa basın.");
}
QString LanguageTr::shortcutHelp() const {
    return QStringLiteral("Klavye kısayollarını göster");
}
QString LanguageTr::shortcutOpenCamera() const {
    return QStringLiteral("Seçili kamerayı aç");
}
QString LanguageTr::shortcutOpenWall() const {
    return QStringLiteral("Canlı duvarı aç");
}
QString LanguageTr::shortcutClearSearch() const {
    return QStringLiteral("Aramayı temizle");
}
QString LanguageTr::shortcutPauseResume() const {
    return QStringLiteral("Duraklat veya devam ettir");
}
QString LanguageTr::shortcutFullScreen() const {
    return QStringLiteral("Tam ekranı aç veya kapat");
}
QString LanguageTr::shortcutSnapshot() const {
    return QStringLiteral("Anlık görüntü kaydet");
}
// The marker takes the speed together with its sign: with 2x filled in, it reads "Oynatma hızı
// 2x". Without arg the user would see a bare %1.
QString LanguageTr::shortcutSpeed() const {
    return QStringLiteral("Oynatma hızı %1");
}
// Concerns the scale of the timeline. Enlarging the picture has its own text, shortcutVideoZoomIn,
// and the two must stay distinguishable in wording.
QString LanguageTr::shortcutZoomIn() const {
    return QStringLiteral("Zaman çizelgesini yakınlaştır");
}
QString LanguageTr::shortcutZoomOut() const {
    return QStringLiteral("Zaman çizelgesini uzaklaştır");
}
// The step of 10 seconds is part of the wording here and in shortcutSeekForward. A different step
// in the player needs both texts edited.
QString LanguageTr::shortcutSeekBack() const {
    return QStringLiteral("10 saniye geri");
}
QString LanguageTr::shortcutSeekForward() const {
    return QStringLiteral("10 saniye ileri");
}
QString LanguageTr::shortcutInfoPanel() const {
    return QStringLiteral("Kamera bilgi paneli");
}
QString LanguageTr::shortcutClipCreator() const {
    return QStringLiteral("Klip oluşturma paneli");
}
QString LanguageTr::shortcutClipList() const {
    return QStringLiteral("Klipler paneli");
}
QString LanguageTr::shortcutBack() const {
    return QStringLiteral("Geri");
}

// Takes the name of a layout: filled with the text of wallLayoutFour it gives "Duvar düzeni 2×2".
QString LanguageTr::shortcutWallLayout() const {
    return QStringLiteral("Duvar düzeni %1");
}
QString LanguageTr::pleaseWait() const {
    return QStringLiteral("Lütfen bekleyiniz...");
}
QString LanguageTr::connectionError() const {
    return QStringLiteral("Bağlantı Sorunu!");
}
QString LanguageTr::checkInternetConnection() const {
    return QStringLiteral("Lütfen internet bağlantınızı kontrol ediniz.");
}
// Worded as a short command, unlike checkInternetConnection, which is a full polite sentence. They
// are not interchangeable.
QString LanguageTr::checkTheAccess() const {
    return QStringLiteral("Bağlantıyı Kontrol Et");
}
QString LanguageTr::activateInternetConnection() const {
    return QStringLiteral("Lütfen internet bağlantınızı aktif ediniz.");
}
QString LanguageTr::goLive() const {
    return QStringLiteral("Canlı Moda Geç");
}
QString LanguageTr::startOfRecording() const {
    return QStringLiteral("Kayıt Başlangıç");
}
QString LanguageTr::endOfRecording() const {
    return QStringLiteral("Kayıt Bitiş");
}
QString LanguageTr::liveBroadcast() const {
    return QStringLiteral("CANLI YAYIN");
}
QString LanguageTr::cloudRecording() const {
    return QStringLiteral("BULUT KAYIT");
}
QString LanguageTr::passive() const {
    return QStringLiteral("Pasif");
}
QString LanguageTr::active() const {
    return QStringLiteral("Aktif");
}
QString LanguageTr::codec() const {
    return QStringLiteral("CODEC");
}
QString LanguageTr::resolution() const {
    return QStringLiteral("ÇÖZÜNÜRLÜK");
}
QString LanguageTr::uploadSpeed() const {
    return QStringLiteral("UPLOAD HIZI");
}
// Shows the case where converting in code goes wrong: toUpper on "İzleyici" gives "İZLEYICI",
// without the dots on the last two letters.
QString LanguageTr::viewers() const {
    return QStringLiteral("İZLEYİCİ SAYISI");
}
QString LanguageTr::speed() const {
    return QStringLiteral("Hız");
}
QString LanguageTr::createClip() const {
    return QStringLiteral("Klip Oluştur");
}
QString LanguageTr::clips() const {
    return QStringLiteral("Klipler");
}
QString LanguageTr::camera() const {
    return QStringLiteral("Kamera");
}
QString LanguageTr::timelineRecorded() const {
    return QStringLiteral("Kayıtlı");
}
QString LanguageTr::timelineNotRecorded() const {
    return QStringLiteral("Kayıt yok");
}
QString LanguageTr::timelinePreview() const {
    return QStringLiteral("Zaman çizelgesi önizlemesi");
}
// Phrased so that agreeing means going ahead: the first sentence says what will happen, the second
// asks whether to continue. The other three broadcast and recording questions keep the same order,
// so one yes/no reading fits them all.
QString LanguageTr::startBroadcastQuestion() const {
    return QStringLiteral("Kamera yayınınız başlatılacaktır. Devam etmek istiyor musunuz?");
}
QString LanguageTr::stopBroadcastQuestion() const {
    return QStringLiteral("Kamera yayınınız durdurulacaktır. Devam etmek istiyor musunuz?");
}
QString LanguageTr::startRecordingQuestion() const {
    return QStringLiteral("Kamera kaydınız başlatılacaktır. Devam etmek istiyormusunuz?");
}
QString LanguageTr::stopRecordingQuestion() const {
    return QStringLiteral("Kamera kaydınız durdurulacaktır. Devam etmek istiyormusunuz?");
}
// States one half of a dependency: the broadcast must be active before recording can start.
// stopRecordingBeforeBroadcast states the other half, that recording must be stopped before the
// broadcast. Together they give the order broadcast on, recording on, recording off, broadcast
// off.
QString LanguageTr::recordingNeedsBroadcast() const {
    return QStringLiteral("Kaydı başlatmadan önce kamera yayınını aktif etmeniz gerekmektedir.");
}
QString LanguageTr::stopRecordingBeforeBroadcast() const {
    return QStringLiteral("Yayını durdurmadan önce aktif kamera kaydınızı durdurmanız gerekmektedir.");
}
QString LanguageTr::processSucceeded() const {
    return QStringLiteral("İşlem başarılı bir şekilde gerçekleştirilmiştir.");
}
QString LanguageTr::unexpectedError() const {
    return QStringLiteral("Beklenmedik bir hata oluştu, lütfen daha sonra tekrar deneyiniz.");
}
QString LanguageTr::clipDate() const {
    return QStringLiteral("Başlangıç Tarihi");
}
QString LanguageTr::clipStartTime() const {
    return QStringLiteral("Başlangıç Saati");
}
QString LanguageTr::clipEndTime() const {
    return QStringLiteral("Bitiş Saati");
}
// The name describes the failed condition, while the text states the rule the user has to meet:
// the start must come before the end. Equal times break it too, so 10:00 to 10:00 is covered by
// this message as much as 11:00 to 10:00.
QString LanguageTr::clipStartNotBeforeEnd() const {
    return QStringLiteral("Başlangıç saati bitiş saatinden önce olmalıdır.");
}
// Tells the user to pick a range that lies where a recording exists. The first literal ends in a
// space that keeps "bir" and "bölgede" apart once the two are joined.
QString LanguageTr::clipOutsideRecording() const {
    return QStringLiteral("Klip oluşturmak için lütfen seçtiğiniz tarih aralığının kayıt olan herhangi bir "
                          "bölgede olduğundan emin olunuz.");
}
// The text says at most 3 hours, so a clip of exactly 3 hours is within the limit and one of 3
// hours and 1 minute is not. The number is fixed in the wording and has to follow the limit
// applied to clips.
QString LanguageTr::clipTooLong() const {
    return QStringLiteral("Klip süresi en fazla 3 saat uzunluğunda olabilir!");
}
QString LanguageTr::clipNotCreated() const {
    return QStringLiteral("Klip oluşturulamadı, lütfen daha sonra tekrar deneyiniz.");
}
QString LanguageTr::clipColumn() const {
    return QStringLiteral("Klip");
}
QString LanguageTr::processColumn() const {
    return QStringLiteral("İşlem");
}

QString LanguageTr::clipSave() const {
    return QStringLiteral("Kaydet");
}
QString LanguageTr::clipSaveDialogTitle() const {
    return QStringLiteral("Klibi kaydet");
}
QString LanguageTr::clipSaveVideoFiles() const {
    return QStringLiteral("Video dosyaları");
}
// Describes a save still in progress; clipSaved is the finished form. The two differ only in the
// verb ending, which is easy to miss when editing.
QString LanguageTr::clipSaving() const {
    return QStringLiteral("Klip kaydediliyor");
}
QString LanguageTr::clipSaved() const {
    return QStringLiteral("Klip kaydedildi.");
}
QString LanguageTr::clipSaveFailed() const {
    return QStringLiteral("Klip kaydedilemedi.");
}
QString LanguageTr::clipSaveCancel() const {
    return QStringLiteral("İptal");
}
QString LanguageTr::clipSaveClose() const {
    return QStringLiteral("Kapat");
}
// Adds only the "per second" part, so the value must bring its own unit: "4 MB" becomes "4 MB/sn",
// whereas a bare 4 would become "4/sn".
QString LanguageTr::clipSaveSpeed() const {
    return QStringLiteral("%1/sn");
}
// Has no unit of its own. Pass a complete duration, such as "2 dk", to get "2 dk kaldı".
QString LanguageTr::clipSaveTimeLeft() const {
    return QStringLiteral("%1 kaldı");
}
QString LanguageTr::clipSaveHttpStatus() const {
    return QStringLiteral("Sunucu HTTP %1 durum koduyla yanıt verdi.");
}
QString LanguageTr::clipSaveConnectionDropped() const {
    return QStringLiteral("Klibin tamamı gelmeden bağlantı koptu.");
}
// Here the unit is in the text, so the value must be a plain number of seconds: two minutes go in
// as 120. Turkish keeps the noun singular after a number, so 1 and 30 both fit without a plural
// form.
QString LanguageTr::clipSaveStalled() const {
    return QStringLiteral("%1 saniye boyunca veri gelmediği için indirme durduruldu.");
}
// The part after the colon is a reason supplied by the caller. It may hold any characters, so fill
// it in last or alone: a later arg call would also replace a marker that happened to be inside the
// reason.
QString LanguageTr::clipSaveDiskError() const {
    return QStringLiteral("Dosya yazılamadı: %1");
}
QString LanguageTr::clipSaveNetworkError() const {
    return QStringLiteral("İndirme başarısız oldu: %1");
}
QString LanguageTr::clipSaveCancelled() const {
    return QStringLiteral("İndirme iptal edildi.");
}
// Unlike clipSaveFailed, this says that the clip cannot be saved as MP4 at all, and gives the
// reason after the colon.
QString LanguageTr::clipSaveUnavailable() const {
    return QStringLiteral("Bu klip MP4 olarak kaydedilemiyor: %1");
}
// Agreeing does two things, stopping the save and closing. "Kaydı" means the saving of the clip
// here, not the camera recording that the same word names in stopRecordingQuestion.
QString LanguageTr::clipSaveRunningQuestion() const {
    return QStringLiteral("Bir klip hâlâ kaydediliyor. Kaydı durdurup kapatmak istiyor musunuz?");
}

QString LanguageTr::searchCameras() const {
    return QStringLiteral("Kamera ara");
}
QString LanguageTr::searchNoMatch() const {
    return QStringLiteral("Aramayla eşleşen kamera yok.");
}
QString LanguageTr::reconnecting() const {
    return QStringLiteral("Yeniden bağlanılıyor...");
}
QString LanguageTr::recordingPlaybackFailed() const {
    return QStringLiteral("Kayıt oynatılamadı.");
}

QString LanguageTr::snapshotSaved() const {
    return QStringLiteral("Anlık görüntü kaydedildi");
}
QString LanguageTr::snapshotOpenFolder() const {
    return QStringLiteral("Klasörü aç");
}
QString LanguageTr::snapshotFailed() const {
    return QStringLiteral("Anlık görüntü alınamadı.");
}
// The marker stands before "klasörüne", so it takes just the folder path, without the word for
// folder: "/tmp/x" gives "/tmp/x klasörüne yazılamıyor".
QString LanguageTr::snapshotFolderNotWritable() const {
    return QStringLiteral("Anlık görüntü kaydedilemedi: %1 klasörüne yazılamıyor.");
}
QString LanguageTr::addToWall() const {
    return QStringLiteral("Duvara ekle");
}
QString LanguageTr::openWall() const {
    return QStringLiteral("Duvarı aç");
}
QString LanguageTr::addedToWall() const {
    return QStringLiteral("Duvara eklendi.");
}
QString LanguageTr::alreadyOnWall() const {
    return QStringLiteral("Bu kamera zaten duvarda.");
}
// Nine is written as a word and matches the largest layout named here, 3×3 = 9 tiles. Changing the
// capacity of the wall means changing this sentence as well.
QString LanguageTr::wallFull() const {
    return QStringLiteral("Duvarda zaten dokuz kamera var.");
}
QString LanguageTr::liveWall() const {
    return QStringLiteral("Canlı duvar");
}
QString LanguageTr::wallLayoutSingle() const {
    return QStringLiteral("Tekli");
}
// Uses the multiplication sign ×, not the letter x, as wallLayoutNine does. Code or tests that
// compare the text need the same character.
QString LanguageTr::wallLayoutFour() const {
    return QStringLiteral("2×2");
}
QString LanguageTr::wallLayoutNine() const {
    return QStringLiteral("3×3");
}
QString LanguageTr::wallConnecting() const {
    return QStringLiteral("Bağlanılıyor...");
}
QString LanguageTr::wallTileFailed() const {
    return QStringLiteral("Kamera kullanılamıyor");
}
QString LanguageTr::wallEmpty() const {
    return QStringLiteral("Gösterilecek kamera yok.");
}

QString LanguageTr::accessibleMenu() const {
    return QStringLiteral("Menü");
}
QString LanguageTr::accessibleShowPassword() const {
    return QStringLiteral("Şifreyi göster veya gizle");
}
QString LanguageTr::accessibleCameraList() const {
    return QStringLiteral("Kameralar");
}
QString LanguageTr::accessibleTileLive() const {
    return QStringLiteral("Canlı");
}
QString LanguageTr::accessibleTileRecording() const {
    return QStringLiteral("Kayıtta");
}
// Says that the camera is not broadcasting, which is narrower than saying it cannot be reached;
// wallTileFailed has the wording for an unusable camera.
QString LanguageTr::accessibleTileOffline() const {
    return QStringLiteral("Yayında değil");
}
QString LanguageTr::accessibleOpenCamera() const {
    return QStringLiteral("Aç");
}
QString LanguageTr::accessibleTimeline() const {
    return QStringLiteral("Zaman çizelgesi");
}
// The value comes first because of Turkish word order: a day such as "12 Mayıs" gives "12 Mayıs
// kaydı". Joining a fixed prefix and a value in code would not work for this language.
QString LanguageTr::accessibleTimelineDay() const {
    return QStringLiteral("%1 kaydı");
}
// Needs two values, start as %1 and end as %2: 09:00 and 10:30 give "Kayıt 09:00 - 10:30". Filling
// only one leaves %2 visible, or read aloud, in the result.
QString LanguageTr::accessibleRecordedRange() const {
    return QStringLiteral("Kayıt %1 - %2");
}
QString LanguageTr::accessiblePlayPosition() const {
    return QStringLiteral("Oynatma konumu %1");
}
QString LanguageTr::accessibleCursor() const {
    return QStringLiteral("İmleç %1");
}
QString LanguageTr::accessiblePlay() const {
    return QStringLiteral("Oynat");
}
QString LanguageTr::accessibleRecordingDays() const {
    return QStringLiteral("Kayıt günleri");
}
QString LanguageTr::accessibleWallTiles() const {
    return QStringLiteral("Duvar");
}
// The clip's name goes in front and the verb ends the sentence. accessibleSaveClip and
// accessibleClipBeingCut also start with the marker, so the three sound alike up to the last
// words.
QString LanguageTr::accessiblePlayClip() const {
    return QStringLiteral("%1 klibini oynat");
}
QString LanguageTr::accessibleSaveClip() const {
    return QStringLiteral("%1 klibini kaydet");
}
QString LanguageTr::accessibleClipBeingCut() const {
    return QStringLiteral("%1 klibi hazırlanıyor");
}
// "Saat" means both hour and clock time in Turkish. Here it names the hour next to
// accessibleMinute, while in accessibleTimePicker it means the time as a whole.
QString LanguageTr::accessibleHour() const {
    return QStringLiteral("Saat");
}
QString LanguageTr::accessibleMinute() const {
    return QStringLiteral("Dakika");
}
QString LanguageTr::accessibleDay() const {
    return QStringLiteral("Gün");
}
QString LanguageTr::accessibleMonth() const {
    return QStringLiteral("Ay");
}
QString LanguageTr::accessibleYear() const {
    return QStringLiteral("Yıl");
}
QString LanguageTr::accessibleDatePicker() const {
    return QStringLiteral("Tarih seçin");
}
QString LanguageTr::accessibleTimePicker() const {
    return QStringLiteral("Saat seçin");
}
QString LanguageTr::shortcutVideoZoomIn() const {
    return QStringLiteral("Görüntüyü yakınlaştır");
}
QString LanguageTr::shortcutVideoZoomOut() const {
    return QStringLiteral("Görüntüyü uzaklaştır");
}
// Adds the 1:1 scale to the help entry. videoZoomReset is worded differently for the same idea, so
// the two texts are edited separately.
QString LanguageTr::shortcutVideoZoomReset() const {
    return QStringLiteral("Görüntünün tamamını göster (1:1)");
}
QString LanguageTr::shortcutFrameForward() const {
    return QStringLiteral("Bir kare ileri");
}
// "Kare" is a single video frame, so this is a much finer step than the 10 seconds of
// shortcutSeekBack.
QString LanguageTr::shortcutFrameBack() const {
    return QStringLiteral("Bir kare geri");
}
QString LanguageTr::videoZoomReset() const {
    return QStringLiteral("Yakınlaştırmayı sıfırla");
}
QString LanguageTr::videoZoomOverview() const {
    return QStringLiteral("Görüntünün gösterilen kısmı");
}
// Carries no unit or sign, so the value must be formatted before it goes in: "2x" gives
// "Yakınlaştırma 2x".
QString LanguageTr::videoZoomLevel() const {
    return QStringLiteral("Yakınlaştırma %1");
}
// Used in place of snapshotSaved when two pictures result, the whole frame and the part shown. The
// wording promises both, so it is only right when both were written.
QString LanguageTr::snapshotShownPartSaved() const {
    return QStringLiteral("Anlık görüntü kaydedildi: karenin tamamı ve gösterilen kısım");
}

} // namespace merova
